// Run-time classes: type tests across a small hierarchy, dynamic creation,
// lookup by name, and the diagnostics that report failed assertions.
#include "qelgtest.h"
#include "fxcore.h"

#include <string>
#include <vector>

namespace {

// The four classes differ in their macros. Shape and Square have type information only, Circle can
// also be created by its record, and Disc can be created and serialized. Circle and Square derive
// from Shape, and Disc from Circle.
class FxTestShape : public CObject
{
    DECLARE_DYNAMIC(FxTestShape)
};
IMPLEMENT_DYNAMIC(FxTestShape, CObject)

class FxTestCircle : public FxTestShape
{
    DECLARE_DYNCREATE(FxTestCircle)
public:
    // A default other than zero lets the creation test see that the constructor ran.
    int m_nRadius = 7;
};
IMPLEMENT_DYNCREATE(FxTestCircle, FxTestShape)

class FxTestDisc : public FxTestCircle
{
    DECLARE_SERIAL(FxTestDisc)
};
// The last argument is the schema number that the class record carries.
IMPLEMENT_SERIAL(FxTestDisc, FxTestCircle, 3)

class FxTestSquare : public FxTestShape
{
    DECLARE_DYNAMIC(FxTestSquare)
};
IMPLEMENT_DYNAMIC(FxTestSquare, FxTestShape)

}  // namespace

TEST(RuntimeClass, RecordsCarryNameSizeSchemaAndBase)
{
    const CRuntimeClass* pClass = RUNTIME_CLASS(FxTestDisc);
    EXPECT_STREQ("FxTestDisc", pClass->m_lpszClassName);
    EXPECT_EQ((int)sizeof(FxTestDisc), pClass->m_nObjectSize);
    EXPECT_EQ(3u, pClass->m_wSchema);
    EXPECT_EQ(RUNTIME_CLASS(FxTestCircle), pClass->m_pBaseClass);
    // A class that is not serializable carries 0xFFFF as its schema.
    EXPECT_EQ(0xFFFFu, RUNTIME_CLASS(FxTestShape)->m_wSchema);
    // CObject has no base, which ends every walk up the hierarchy.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CObject)->m_pBaseClass);
}

TEST(RuntimeClass, IsKindOfFollowsTheHierarchy)
{
    struct Case
    {
        const char* id;
        CObject* pOb;
        CRuntimeClass* pClass;
        BOOL bExpected;
    };
    FxTestCircle circle;
    FxTestDisc disc;
    FxTestSquare square;
    // A class matches itself and its bases, so disc reaches shape through circle. A derived class
    // and a sibling do not match.
    const Case cases[] = {
        {"circle-is-circle", &circle, RUNTIME_CLASS(FxTestCircle), TRUE},
        {"circle-is-shape", &circle, RUNTIME_CLASS(FxTestShape), TRUE},
        {"circle-is-object", &circle, RUNTIME_CLASS(CObject), TRUE},
        {"circle-is-not-disc", &circle, RUNTIME_CLASS(FxTestDisc), FALSE},
        {"disc-is-shape", &disc, RUNTIME_CLASS(FxTestShape), TRUE},
        {"square-is-not-circle", &square, RUNTIME_CLASS(FxTestCircle), FALSE},
        {"square-is-shape", &square, RUNTIME_CLASS(FxTestShape), TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.bExpected, c.pOb->IsKindOf(c.pClass));
    }
    // Called through the base type, so the answer must come from the object and not from the
    // declared type.
    EXPECT_EQ(RUNTIME_CLASS(FxTestDisc), static_cast<CObject&>(disc).GetRuntimeClass());
    EXPECT_TRUE(disc.IsSerializable());
    // Being creatable is not enough: Circle has no schema of its own.
    EXPECT_FALSE(circle.IsSerializable());
}

TEST(RuntimeClass, CreateObjectBuildsTheRightClassOrNothing)
{
    CObject* pOb = RUNTIME_CLASS(FxTestCircle)->CreateObject();
    ASSERT_NE(nullptr, pOb);
    EXPECT_EQ(RUNTIME_CLASS(FxTestCircle), pOb->GetRuntimeClass());
    EXPECT_EQ(7, static_cast<FxTestCircle*>(pOb)->m_nRadius);
    // CreateObject returns a new heap object that the caller must delete.
    delete pOb;

    pOb = RUNTIME_CLASS(FxTestDisc)->CreateObject();
    ASSERT_NE(nullptr, pOb);
    EXPECT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(FxTestDisc)));
    delete pOb;

    // Only DYNCREATE and SERIAL classes can be created.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(FxTestSquare)->CreateObject());
}

TEST(RuntimeClass, FromNameFindsClassesOfEveryModule)
{
    // This program's classes and the framework DLL's own.
    EXPECT_EQ(RUNTIME_CLASS(FxTestDisc), CRuntimeClass::FromName("FxTestDisc"));
    EXPECT_EQ(RUNTIME_CLASS(FxTestSquare), CRuntimeClass::FromName("FxTestSquare"));
    EXPECT_EQ(RUNTIME_CLASS(CObList), CRuntimeClass::FromName("CObList"));
    EXPECT_EQ(RUNTIME_CLASS(CObject), CRuntimeClass::FromName("CObject"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("fxtestdisc"));  // case matters
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("NoSuchClass"));
    // A null name is accepted and simply finds nothing.
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(nullptr));
}

TEST(RuntimeClass, UnregisteredClassIsNoLongerFound)
{
    // The record is filled by hand: name, size, schema, no creation function, CObject as base and
    // an empty link. No object of it is made, so the size of 8 matches no type.
    static CRuntimeClass classTemp = {"FxTestTemporary", 8, 1, nullptr, RUNTIME_CLASS(CObject),
                                      nullptr};
    {
        // The constructor registers the record and the destructor takes it out again, so the inner
        // scope sets how long the name can be found.
        AFX_CLASSINIT init(&classTemp);
        EXPECT_EQ(&classTemp, CRuntimeClass::FromName("FxTestTemporary"));
        // A record linked in twice could end up pointing at itself, and a search for any name
        // behind it would never finish. Looking up another class afterwards checks for that.
        AfxClassInit(&classTemp);  // twice must not break the registry
        EXPECT_EQ(RUNTIME_CLASS(FxTestDisc), CRuntimeClass::FromName("FxTestDisc"));
    }
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("FxTestTemporary"));
    // Taking one record out must leave the rest of the registry reachable.
    EXPECT_EQ(RUNTIME_CLASS(FxTestDisc), CRuntimeClass::FromName("FxTestDisc"));
}

namespace {

// Holds one entry for each call of the hook. It is global because the hook is a plain function
// with no object to write to.
std::vector<std::string> g_debugLines;

void RecordDebugOutput(LPCSTR lpszText)
{
    g_debugLines.push_back(lpszText);
}

// Records the debug output while it lives.
class DebugOutputRecorder
{
public:
    // The old hook is saved while the new one goes in, and the shared lines are then cleared. Use
    // one recorder at a time, since all would write to the same vector.
    DebugOutputRecorder() : m_pfnOld(AfxSetDebugOutputHook(&RecordDebugOutput))
    {
        g_debugLines.clear();
    }
    ~DebugOutputRecorder() { AfxSetDebugOutputHook(m_pfnOld); }

private:
    AFX_DEBUG_OUTPUT_HOOK m_pfnOld;
};

}  // namespace

TEST(Diagnostics, TraceAndFailedAssertGoToTheDebugOutput)
{
    DebugOutputRecorder recorder;
    // The count runs for the whole process, so the tests compare against its value at the start.
    LONG nFailures = AfxGetAssertFailureCount();

    TRACE("Storing %d user-defined queries\n", 3);
    int nCalls = 0;
    ASSERT(++nCalls == 1);  // holds: nothing reported
    // Makes nCalls 2, and 2 == 5 is false. The failure is reported and counted, and the test
    // carries on.
    VERIFY(++nCalls == 5);  // fails, and is evaluated like ASSERT
    EXPECT_EQ(2, nCalls);

    // Stops the test before the indexes below if a line is missing. The trace gives one line and
    // the failed VERIFY the other; the ASSERT that holds gives none.
    ASSERT_EQ(2u, g_debugLines.size());
    EXPECT_EQ("Storing 3 user-defined queries\n", g_debugLines[0]);
    // The report names the source file, so renaming this file breaks the check. The line number
    // after the bracket is not compared.
    EXPECT_NE(std::string::npos, g_debugLines[1].find("core_object_test.cpp("));
    EXPECT_NE(std::string::npos, g_debugLines[1].find("): assertion failed"));
    EXPECT_EQ(nFailures + 1, AfxGetAssertFailureCount());
}

TEST(Diagnostics, AssertValidReportsNullObjects)
{
    // Keeps the report of the deliberate failure below out of the normal debug output.
    DebugOutputRecorder recorder;
    LONG nFailures = AfxGetAssertFailureCount();
    FxTestCircle circle;
    ASSERT_VALID(&circle);
    EXPECT_EQ(nFailures, AfxGetAssertFailureCount());
    const CObject* pNull = nullptr;
    // A null object is counted as a failed assertion, and execution continues after it.
    ASSERT_VALID(pNull);
    EXPECT_EQ(nFailures + 1, AfxGetAssertFailureCount());
}

TEST(ModuleState, HandlesDefaultToTheProgramAndFollowTheSetters)
{
    // A null name gives the handle of the program itself.
    HINSTANCE hProgram = GetModuleHandleA(nullptr);
    HINSTANCE hFramework = GetModuleHandleA("framework.dll");
    ASSERT_NE(nullptr, hFramework);
    EXPECT_EQ(hProgram, AfxGetInstanceHandle());
    EXPECT_EQ(hProgram, AfxGetResourceHandle());

    AfxSetResourceHandle(hFramework);
    EXPECT_EQ(hFramework, AfxGetResourceHandle());
    // String resources are stored in blocks of 16, so number 1 is the block with ids 0 to 15. With
    // the framework set, the search must end there.
    EXPECT_EQ(hFramework, AfxFindResourceHandle(MAKEINTRESOURCEA(1), (LPCSTR)RT_STRING));
    // Changing the resource handle leaves the instance handle alone.
    EXPECT_EQ(hProgram, AfxGetInstanceHandle());
    // The handle is shared state, so it is set back for the tests that run later.
    AfxSetResourceHandle(hProgram);
    EXPECT_EQ(hProgram, AfxGetResourceHandle());
}
