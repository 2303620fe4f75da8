// Automation in one process: a command target's dispatch and interface
// maps seen through its IDispatch (names, DISPIDs, argument conversion,
// errors), COleDispatchDriver::InvokeHelper against it with every
// parameter kind, the OLE exceptions, object locks, registry entries and
// the server document's items.
#include "qelgtest.h"
#include "qeltestsupport.h"
#include "framework.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives one recording target twice: first by raw Invoke calls with hand-built argument arrays,
// then through a driver object that builds those arrays itself from variadic arguments. The driver
// fixture borrows the target's dispatch pointer, so the target has to outlive it. Deletion is
// observed through flags and counters that belong to the test and outlive the objects. The later
// tests need no target: they use exceptions, the lock count, registry entries and a document whose
// last Release deletes it.
const IID IID_ITestTarget = { 0x6c1d2e40, 0x1a2b, 0x4c3d, { 0x8e, 0x9f, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab } };
// No interface map here lists this id, so it serves both as a wrong riid for Invoke and
// GetIDsOfNames and as an interface that QueryInterface must refuse.
const IID IID_IOther = { 0x6c1d2e41, 0x1a2b, 0x4c3d, { 0x8e, 0x9f, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab } };

// A null BSTR gives an empty string, so a result that was never set can still be compared. The
// length -1 converts up to the first terminator. The BSTR stays the caller's.
std::string Narrow(BSTR bstr)
{
    if (bstr == nullptr)
        return std::string();
    char text[512] = "";
    ::WideCharToMultiByte(CP_ACP, 0, bstr, -1, text, sizeof(text), nullptr, nullptr);
    return text;
}

// Returns a new BSTR that the caller owns: free it with SysFreeString, or with VariantClear once
// it sits in a VARIANT.
BSTR Wide(const char* psz)
{
    WCHAR wide[512];
    ::MultiByteToWideChar(CP_ACP, 0, psz, -1, wide, 512);
    return ::SysAllocString(wide);
}

// A command target whose members record what they were given.
class TestTarget : public CCmdTarget
{
public:
    // Without EnableAutomation, GetIDispatch would answer null, as the plain CCmdTarget further
    // down shows.
    explicit TestTarget(bool* pbDeleted = nullptr) : m_pbDeleted(pbDeleted) { EnableAutomation(); }
    // Reports the deletion through the caller's flag, because the object itself can no longer be
    // asked afterwards.
    ~TestTarget() override
    {
        if (m_pbDeleted)
            *m_pbDeleted = true;
    }

    // The separator makes the argument order visible: "left" and "right" give "left|right", and an
    // empty second text still leaves "a b|".
    CString Concat(LPCTSTR a, LPCTSTR b) { return CString(a) + "|" + b; }
    long AddLong(long a, long b) { return a + b; }
    // Each parameter leaves its own trace in the sum: TRUE, 3, 0.5 gives 1003.5, and FALSE, -3,
    // 0.25 gives -2.75.
    double Mix(BOOL b, short s, double d) { return (b ? 1000.0 : 0.0) + s + d; }
    // VariantCopy duplicates a contained BSTR, so the result and the argument are cleared
    // independently. It clears its destination first, which is why the result has to be
    // initialized before it.
    VARIANT Echo(const VARIANT& v)
    {
        VARIANT result;
        ::VariantInit(&result);
        ::VariantCopy(&result, const_cast<VARIANT*>(&v));
        return result;
    }
    // Sets every out-parameter; answers what it read from them first.
    long FillOut(BSTR* pText, long* pWide, LONG* pNarrow, BOOL* pFlag, VARIANT* pAny)
    {
        // Reads the incoming values before they are overwritten. The flag weighs 100, so 7, -1 and
        // TRUE add up to 106. The old BSTR is freed before its pointer is replaced, since an
        // in/out string passes into the method's hands.
        long nSeen = *pWide + *pNarrow + (*pFlag ? 100 : 0);
        ::SysFreeString(*pText);
        *pText = Wide("filled");
        *pWide = -70000;
        *pNarrow = 12345;
        *pFlag = TRUE;
        ::VariantClear(pAny);
        // The type is set only after VariantClear has released whatever the VARIANT held before.
        V_VT(pAny) = VT_I4;
        V_I4(pAny) = 99;
        return nSeen;
    }
    // The code selects the kind of exception: zero throws an OLE status, a negative value a memory
    // exception, and a positive value a dispatch exception that carries the code as a WORD. No
    // path returns normally.
    void Raise(long nCode)
    {
        if (nCode == 0)
            AfxThrowOleException(E_ACCESSDENIED);
        if (nCode < 0)
            AfxThrowMemoryException();
        AfxThrowOleDispatchException((WORD)nCode, "the method refused");
    }
    BOOL Ping()
    {
        // The counter proves that the call ran even when the caller gave no place for a result.
        ++m_nPings;
        return TRUE;
    }

    int m_nPings = 0;
    // May be null. Otherwise it has to point to a flag that outlives this object, as the
    // destructor writes to it.
    bool* m_pbDeleted;

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

// The order of entries is part of the tests: an entry's DISPID comes from its position, counted
// from 1, so Concat is 1, AddLong 2 and Ping 7. Inserting or moving an entry shifts the ids after
// it. Each VTS list has to match the member's real parameters, because the call is built from the
// list.
BEGIN_DISPATCH_MAP(TestTarget, CCmdTarget)
    DISP_FUNCTION(TestTarget, "Concat", Concat, VT_BSTR, VTS_BSTR VTS_BSTR)
    DISP_FUNCTION(TestTarget, "AddLong", AddLong, VT_I4, VTS_I4 VTS_I4)
    DISP_FUNCTION(TestTarget, "Mix", Mix, VT_R8, VTS_BOOL VTS_I2 VTS_R8)
    DISP_FUNCTION(TestTarget, "Echo", Echo, VT_VARIANT, VTS_VARIANT)
    DISP_FUNCTION(TestTarget, "FillOut", FillOut, VT_I4, VTS_PBSTR VTS_PI4 VTS_PI4 VTS_PBOOL VTS_PVARIANT)
    DISP_FUNCTION(TestTarget, "Raise", Raise, VT_EMPTY, VTS_I4)
    DISP_FUNCTION(TestTarget, "Ping", Ping, VT_BOOL, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(TestTarget, CCmdTarget)
    INTERFACE_PART(TestTarget, IID_ITestTarget, Dispatch)
END_INTERFACE_MAP()

// A derived class with a map of its own: its entries come first, the
// base's after, and a fixed DISPID stays as given.
class DerivedTarget : public TestTarget
{
public:
    // Being const, this checks that the map also accepts and calls const members.
    long Twice(long n) const { return 2 * n; }
    BOOL Ping2() { return FALSE; }
    DECLARE_DISPATCH_MAP()
};

// Twice gets DISPID 1 from its position, while the entry with an explicit id answers to 77
// whatever its place.
BEGIN_DISPATCH_MAP(DerivedTarget, TestTarget)
    DISP_FUNCTION(DerivedTarget, "Twice", Twice, VT_I4, VTS_I4)
    DISP_FUNCTION_ID(DerivedTarget, "Fixed", 77, Ping2, VT_BOOL, VTS_NONE)
END_DISPATCH_MAP()

DISPID IdOf(IDispatch* pDisp, const char* pszName, HRESULT* phr = nullptr)
{
    BSTR name = Wide(pszName);
    // A preset that no test expects, so an id the call failed to write would show up.
    DISPID id = 12345;
    HRESULT hr = pDisp->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id);
    ::SysFreeString(name);
    // The status is optional: callers that only need the id leave the pointer out.
    if (phr)
        *phr = hr;
    return id;
}

class OleDispatch : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running when OLE could not be started.
    void SetUp() override { ASSERT_TRUE(AfxOleInit()); }
};

TEST_F(OleDispatch, NamesFindDispIdsByPositionIgnoringCase)
{
    DerivedTarget target;
    // FALSE asks for the pointer without a new reference, so there is nothing to release and the
    // target can live on the stack.
    IDispatch* pDisp = target.GetIDispatch(FALSE);
    ASSERT_NE(nullptr, pDisp);
    struct Case {
        const char* name;
        DISPID id;
        HRESULT hr;
    };
    // The high word counts the steps up to the base class and the low word is the position in that
    // class's map: Concat, first in the map one level up, is 0x10001, and Ping, seventh there, is
    // 0x10007.
    const Case cases[] = {
        {"Twice", 1, S_OK},
        {"tWICE", 1, S_OK},
        {"Fixed", 77, S_OK},
        {"Concat", 0x10001, S_OK},     // the base map after the class's own
        {"CONCAT", 0x10001, S_OK},
        {"Ping", 0x10007, S_OK},
        {"NoSuchMethod", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HRESULT hr;
        EXPECT_EQ(c.id, IdOf(pDisp, c.name, &hr));
        EXPECT_EQ(c.hr, hr);
    }

    // Parameter names are not known, and only IID_NULL is a valid riid.
    BSTR names[2] = {Wide("AddLong"), Wide("a")};
    DISPID ids[2] = {0, 0};
    // One unknown name fails the whole call, yet every slot is filled: the method's id is still
    // delivered and the parameter name gets DISPID_UNKNOWN.
    EXPECT_EQ(DISP_E_UNKNOWNNAME, pDisp->GetIDsOfNames(IID_NULL, names, 2, 0, ids));
    EXPECT_EQ(0x10002, ids[0]);
    EXPECT_EQ(DISPID_UNKNOWN, ids[1]);
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, pDisp->GetIDsOfNames(IID_IOther, names, 1, 0, ids));
    ::SysFreeString(names[0]);
    ::SysFreeString(names[1]);

    // The DISPID found by name calls the derived class's (const) member.
    VARIANT arg;
    V_VT(&arg) = VT_I4;
    V_I4(&arg) = 21;
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    VARIANT result;
    ::VariantInit(&result);
    // DISPID 1 is Twice in the derived map, so 21 comes back as 42.
    ASSERT_EQ(S_OK, pDisp->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr));
    EXPECT_EQ(42, V_I4(&result));

    // Starts at a nonzero value so that the zero is known to have been written by the call.
    UINT nCount = 9;
    EXPECT_EQ(S_OK, pDisp->GetTypeInfoCount(&nCount));
    EXPECT_EQ(0u, nCount);
}

TEST_F(OleDispatch, InvokeConvertsArgumentsThatArriveLastFirst)
{
    TestTarget target;
    IDispatch* pDisp = target.GetIDispatch(FALSE);

    // Concat("left", "right"): the first parameter is the last element.
    VARIANT args[2];
    V_VT(&args[0]) = VT_BSTR;
    V_BSTR(&args[0]) = Wide("right");
    V_VT(&args[1]) = VT_BSTR;
    V_BSTR(&args[1]) = Wide("left");
    // This block points at the array and does not copy it, so the AddLong call below reuses it
    // after the elements are refilled.
    DISPPARAMS params = {args, nullptr, 2, 0};
    VARIANT result;
    ::VariantInit(&result);
    ASSERT_EQ(S_OK, pDisp->Invoke(IdOf(pDisp, "Concat"), IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr,
                                  nullptr));
    EXPECT_EQ(VT_BSTR, V_VT(&result));
    EXPECT_EQ("left|right", Narrow(V_BSTR(&result)));
    ::VariantClear(&result);
    ::VariantClear(&args[0]);
    ::VariantClear(&args[1]);

    // AddLong("40", 2 as a short): texts and other numbers are converted;
    // a VT_I4 result answers a plain property get too.
    V_VT(&args[0]) = VT_I2;
    // VariantClear left both elements empty, so type and value are set anew. Element 0 is the
    // second parameter, b.
    V_I2(&args[0]) = 2;
    V_VT(&args[1]) = VT_BSTR;
    V_BSTR(&args[1]) = Wide("40");
    ASSERT_EQ(S_OK, pDisp->Invoke(IdOf(pDisp, "AddLong"), IID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result,
                                  nullptr, nullptr));
    EXPECT_EQ(VT_I4, V_VT(&result));
    EXPECT_EQ(42, V_I4(&result));
    ::VariantClear(&args[1]);

    // Mix(TRUE as VARIANT_TRUE, 3, 0.5): BOOL parameters read VARIANT_BOOL.
    VARIANT mix[3];
    // The array runs backwards: mix[0] is the double, mix[1] the short and mix[2] the BOOL.
    V_VT(&mix[0]) = VT_R8;
    V_R8(&mix[0]) = 0.5;
    // Arrives as VT_I4 although the map declares a short, so the value has to be narrowed on the
    // way in.
    V_VT(&mix[1]) = VT_I4;
    V_I4(&mix[1]) = 3;
    V_VT(&mix[2]) = VT_BOOL;
    V_BOOL(&mix[2]) = VARIANT_TRUE;
    DISPPARAMS mixParams = {mix, nullptr, 3, 0};
    ASSERT_EQ(S_OK, pDisp->Invoke(IdOf(pDisp, "Mix"), IID_NULL, 0, DISPATCH_METHOD, &mixParams, &result, nullptr,
                                  nullptr));
    EXPECT_EQ(VT_R8, V_VT(&result));
    EXPECT_DOUBLE_EQ(1003.5, V_R8(&result));

    // Without a result place the call still runs.
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    ASSERT_EQ(S_OK, pDisp->Invoke(IdOf(pDisp, "Ping"), IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr,
                                  nullptr));
    EXPECT_EQ(1, target.m_nPings);
}

// Each case breaks one rule of the call and expects its own status. The result has to stay empty,
// which shows that the method did not run to a result.
TEST_F(OleDispatch, InvokeRefusesCallsThatDoNotFit)
{
    TestTarget target;
    IDispatch* pDisp = target.GetIDispatch(FALSE);
    DISPID addLong = IdOf(pDisp, "AddLong");
    DISPID fillOut = IdOf(pDisp, "FillOut");

    struct Case {
        const char* id;
        DISPID dispid;
        // A reference member, so it must be bound to ids that outlive the table. IID_NULL and the
        // constants at the top do.
        REFIID riid;
        WORD wFlags;
        // Copying a VARIANT copies only its bits, so every copy made while the table is built
        // shares one BSTR. Only the copy in the finished table is cleared, once, in the loop.
        std::vector<VARIANT> args;   // as they arrive (last parameter first)
        UINT cNamed;
        HRESULT hr;
        UINT argErr;                 // (UINT)-1: not looked at
    };
    auto i4 = [](LONG n) { VARIANT v; V_VT(&v) = VT_I4; V_I4(&v) = n; return v; };
    auto text = [](const char* p) { VARIANT v; V_VT(&v) = VT_BSTR; V_BSTR(&v) = Wide(p); return v; };
    std::vector<Case> cases;
    cases.push_back({"unknown-dispid", 999, IID_NULL, DISPATCH_METHOD, {i4(1), i4(2)}, 0, DISP_E_MEMBERNOTFOUND, (UINT)-1});
    cases.push_back({"not-iid-null", addLong, IID_IOther, DISPATCH_METHOD, {i4(1), i4(2)}, 0, DISP_E_UNKNOWNINTERFACE, (UINT)-1});
    cases.push_back({"property-put", addLong, IID_NULL, DISPATCH_PROPERTYPUT, {i4(1), i4(2)}, 0, DISP_E_MEMBERNOTFOUND, (UINT)-1});
    // AddLong takes two parameters; this case and the next try one and three.
    cases.push_back({"too-few", addLong, IID_NULL, DISPATCH_METHOD, {i4(1)}, 0, DISP_E_BADPARAMCOUNT, (UINT)-1});
    cases.push_back({"too-many", addLong, IID_NULL, DISPATCH_METHOD, {i4(1), i4(2), i4(3)}, 0, DISP_E_BADPARAMCOUNT, (UINT)-1});
    cases.push_back({"named-args", addLong, IID_NULL, DISPATCH_METHOD, {i4(1), i4(2)}, 1, DISP_E_NONAMEDARGS, (UINT)-1});
    // The first parameter is the second element: its index is reported.
    cases.push_back({"text-for-long", addLong, IID_NULL, DISPATCH_METHOD, {i4(1), text("many")}, 0, DISP_E_TYPEMISMATCH, 1});
    // By-reference kinds want exactly that type by reference.
    cases.push_back({"value-for-pbstr", fillOut, IID_NULL, DISPATCH_METHOD,
                     {i4(0), i4(0), i4(0), i4(0), text("not by ref")}, 0, DISP_E_TYPEMISMATCH, 4});

    for (Case& c : cases) {
        SCOPED_TRACE(c.id);
        DISPID named = 0;
        // The single named id is supplied only when a case claims a named argument, so the count
        // and the pointer agree.
        DISPPARAMS params = {c.args.data(), c.cNamed ? &named : nullptr, (UINT)c.args.size(), c.cNamed};
        VARIANT result;
        ::VariantInit(&result);
        // Preset to the table's "not looked at" value, which no valid argument index equals.
        UINT argErr = (UINT)-1;
        EXPECT_EQ(c.hr, pDisp->Invoke(c.dispid, c.riid, 0, c.wFlags, &params, &result, nullptr, &argErr));
        if (c.argErr != (UINT)-1) {
            EXPECT_EQ(c.argErr, argErr);
        }
        EXPECT_EQ(VT_EMPTY, V_VT(&result));
        // The callee does not take over the arguments, so the strings made by the text lambda are
        // freed here.
        for (VARIANT& v : c.args)
            ::VariantClear(&v);
    }
}

TEST_F(OleDispatch, ErrorsOfTheMethodBecomeExceptionInfo)
{
    TestTarget target;
    IDispatch* pDisp = target.GetIDispatch(FALSE);
    struct Case {
        const char* id;
        LONG nCode;
        WORD wCode;
        SCODE scode;
        const char* description;   // null: not looked at
    };
    // Exactly one of wCode and scode carries the error and the other is zero: code 7 arrives in
    // wCode, while an OLE status or a translated memory exception arrives in scode.
    const Case cases[] = {
        {"dispatch-exception", 7, 7, 0, "the method refused"},
        {"ole-exception", 0, 0, E_ACCESSDENIED, nullptr},
        {"other-framework-exception", -1, 0, E_OUTOFMEMORY, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        VARIANT arg;
        V_VT(&arg) = VT_I4;
        V_I4(&arg) = c.nCode;
        DISPPARAMS params = {&arg, nullptr, 1, 0};
        EXCEPINFO info;
        // Filled with garbage so that any field Invoke leaves unset becomes visible, above all the
        // three strings freed below and the function pointer.
        memset(&info, 0xCC, sizeof(info));
        EXPECT_EQ(DISP_E_EXCEPTION,
                  pDisp->Invoke(IdOf(pDisp, "Raise"), IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &info, nullptr));
        EXPECT_EQ(c.wCode, info.wCode);
        EXPECT_EQ(c.scode, info.scode);
        if (c.description) {
            EXPECT_EQ(c.description, Narrow(info.bstrDescription));
        }
        // A null pointer tells the caller that the information is complete and no deferred call is
        // needed. The strings belong to the caller, and SysFreeString accepts null for those that
        // were not supplied.
        EXPECT_EQ(nullptr, info.pfnDeferredFillIn);
        ::SysFreeString(info.bstrDescription);
        ::SysFreeString(info.bstrSource);
        ::SysFreeString(info.bstrHelpFile);
    }
}

TEST_F(OleDispatch, InterfacesShareOneIdentityAndTheCountEndsTheObject)
{
    bool bDeleted = false;
    // On the heap, because the last Release deletes the object.
    TestTarget* pTarget = new TestTarget(&bDeleted);
    IDispatch* pDisp = pTarget->GetIDispatch(FALSE);
    IUnknown* pUnk = nullptr;
    IUnknown* pCustom = nullptr;
    // A non-null preset shows that a failed QueryInterface resets the out-pointer.
    IUnknown* pOther = reinterpret_cast<IUnknown*>(1);
    ASSERT_EQ(S_OK, pDisp->QueryInterface(IID_IUnknown, (void**)&pUnk));
    ASSERT_EQ(S_OK, pDisp->QueryInterface(IID_ITestTarget, (void**)&pCustom));
    EXPECT_EQ(E_NOINTERFACE, pDisp->QueryInterface(IID_IOther, (void**)&pOther));
    EXPECT_EQ(nullptr, pOther);
    // COM requires the same IUnknown pointer whichever interface is asked. Here the custom
    // interface maps to the dispatch part as well, so all three pointers are equal.
    EXPECT_EQ((IUnknown*)pDisp, pUnk);
    EXPECT_EQ((IUnknown*)pDisp, pCustom);
    // One reference from construction and one from each successful QueryInterface. The refused
    // query and GetIDispatch(FALSE) add none.
    EXPECT_EQ(3, pTarget->m_dwRef);
    pUnk->Release();
    pCustom->Release();
    EXPECT_FALSE(bDeleted);
    // The construction's own reference is the last one.
    pDisp->Release();
    EXPECT_TRUE(bDeleted);

    // Without automation there is no IDispatch at all.
    CCmdTarget plain;
    // Asking for a reference makes no difference: without EnableAutomation there is no interface
    // to count on.
    EXPECT_EQ(nullptr, plain.GetIDispatch(TRUE));
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, plain.ExternalQueryInterface(&IID_IDispatch, &pv));
}

// ---- the driver ---------------------------------------------------------------------------

class OleDriver : public OleDispatch {
protected:
    void SetUp() override
    {
        OleDispatch::SetUp();
        // FALSE keeps the driver from releasing the pointer when it goes. The target is a fixture
        // member whose lifetime must not be ended by a reference count.
        m_driver.AttachDispatch(m_target.GetIDispatch(FALSE), FALSE);
    }
    DISPID Id(const char* name) { return IdOf(m_driver.m_lpDispatch, name); }

    // Declared before the driver, so it is destroyed after it and the borrowed pointer stays valid
    // throughout.
    TestTarget m_target;
    COleDispatchDriver m_driver;
};

TEST_F(OleDriver, InvokeHelperPassesEveryKind)
{
    // The VTS macros are adjacent string literals that join into one terminated byte list, with
    // one entry for each argument to be read.
    static const BYTE concatParams[] = VTS_BSTR VTS_BSTR;
    CString strText;
    m_driver.InvokeHelper(Id("Concat"), DISPATCH_METHOD, VT_BSTR, &strText, concatParams, "a b", "");
    EXPECT_STREQ("a b|", strText);

    // A long of this platform is wider than VT_I4: the value is what matters.
    static const BYTE addParams[] = VTS_I4 VTS_I4;
    long nSum = 0;
    // The arguments are variadic, so nothing converts them: the L suffixes make them the long that
    // VTS_I4 makes the helper read. The value -70000 does not fit in 16 bits, so a cut to a short
    // would show.
    m_driver.InvokeHelper(Id("AddLong"), DISPATCH_METHOD, VT_I4, &nSum, addParams, -70000L, 5L);
    EXPECT_EQ(-69995L, nSum);

    static const BYTE mixParams[] = VTS_BOOL VTS_I2 VTS_R8;
    double dMix = 0;
    // The short is promoted to int in a variadic call, and its sign has to survive: 0 - 3 + 0.25
    // is -2.75.
    m_driver.InvokeHelper(Id("Mix"), DISPATCH_METHOD, VT_R8, &dMix, mixParams, FALSE, (short)-3, 0.25);
    EXPECT_DOUBLE_EQ(-2.75, dMix);

    // VARIANT in by value (a pointer to it is passed), VARIANT out.
    static const BYTE echoParams[] = VTS_VARIANT;
    VARIANT in;
    V_VT(&in) = VT_BSTR;
    V_BSTR(&in) = Wide("echo");
    VARIANT out;
    ::VariantInit(&out);
    m_driver.InvokeHelper(Id("Echo"), DISPATCH_METHOD, VT_VARIANT, &out, echoParams, &in);
    EXPECT_EQ(VT_BSTR, V_VT(&out));
    EXPECT_EQ("echo", Narrow(V_BSTR(&out)));
    EXPECT_EQ("echo", Narrow(V_BSTR(&in)));   // the caller's VARIANT is its own still
    ::VariantClear(&out);
    ::VariantClear(&in);

    // Out-parameters: BSTR*, long* (through a 32-bit value), BOOL*, VARIANT*.
    static const BYTE fillParams[] = VTS_PBSTR VTS_PI4 VTS_PI4 VTS_PBOOL VTS_PVARIANT;
    // FillOut frees this string and puts a new one in its place; the variable then owns "filled"
    // and is freed at the end of the block.
    BSTR bstr = Wide("old");
    long nWide = 0x100000007L;   // only the low 32 bits travel
    long nNarrow = -1;
    BOOL bFlag = TRUE;
    VARIANT any;
    ::VariantInit(&any);
    long nSeen = 0;
    m_driver.InvokeHelper(Id("FillOut"), DISPATCH_METHOD, VT_I4, &nSeen, fillParams, &bstr, &nWide, &nNarrow, &bFlag,
                          &any);
    // 0x100000007 arrives as 7, so the method saw 7, -1 and TRUE before it overwrote them.
    EXPECT_EQ(7 - 1 + 100, nSeen);
    EXPECT_EQ("filled", Narrow(bstr));
    // The 32-bit answer has to be sign-extended over the whole long. Writing back only the low
    // half would leave the old upper bits in place.
    EXPECT_EQ(-70000L, nWide);
    EXPECT_EQ(12345L, nNarrow);
    // Compared with TRUE, which is 1, so VARIANT_TRUE, which is -1, must be translated on the way
    // back.
    EXPECT_EQ(TRUE, bFlag);
    EXPECT_EQ(VT_I4, V_VT(&any));
    EXPECT_EQ(99, V_I4(&any));
    ::SysFreeString(bstr);

    // A result converted to the type asked for, and VTS_NONE.
    CString strSum;
    // The method returns a VT_I4 of 42, and the caller gets it as text because it asked for
    // VT_BSTR.
    m_driver.InvokeHelper(Id("AddLong"), DISPATCH_METHOD, VT_BSTR, &strSum, addParams, 20L, 22L);
    EXPECT_STREQ("42", strSum);
    BOOL bPing = FALSE;
    m_driver.InvokeHelper(Id("Ping"), DISPATCH_METHOD, VT_BOOL, &bPing, (const BYTE*)VTS_NONE);
    EXPECT_EQ(TRUE, bPing);
}

TEST_F(OleDriver, FailuresThrowTheMatchingException)
{
    static const BYTE raiseParams[] = VTS_I4;
    struct DispatchCase {
        const char* id;
        long nCode;
        WORD wCode;
        SCODE scError;
        const char* description;
    };
    // The same two channels as in EXCEPINFO, now seen as members of the exception: 9 lands in
    // m_wCode, the OLE status in m_scError.
    const DispatchCase dispatchCases[] = {
        {"method-error-code", 9, 9, 0, "the method refused"},
        {"method-ole-status", 0, 0, E_ACCESSDENIED, nullptr},
    };
    for (const DispatchCase& c : dispatchCases) {
        SCOPED_TRACE(c.id);
        try {
            m_driver.InvokeHelper(Id("Raise"), DISPATCH_METHOD, VT_EMPTY, nullptr, raiseParams, c.nCode);
            // Reached only if nothing was thrown. It records the failure without ending the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (COleDispatchException* e) {
            EXPECT_EQ(c.wCode, e->m_wCode);
            EXPECT_EQ(c.scError, e->m_scError);
            if (c.description) {
                EXPECT_STREQ(c.description, e->m_strDescription);
            }
            // Framework exceptions are thrown by pointer, and the handler that ends their journey
            // has to free them.
            e->Delete();
        }
    }

    struct OleCase {
        const char* id;
        std::function<void()> call;
        SCODE sc;
    };
    static const BYTE addParams[] = VTS_I4 VTS_I4;
    static const BYTE concatParams[] = VTS_BSTR VTS_BSTR;
    // These failures arise before or after the method, not inside it, so they arrive as
    // COleException with a plain status. In the conversion case Concat does run, but "x|y" cannot
    // become a long.
    const OleCase oleCases[] = {
        {"unknown-name-dispid",
         [&] { m_driver.InvokeHelper(DISPID_UNKNOWN, DISPATCH_METHOD, VT_EMPTY, nullptr, addParams, 1L, 2L); },
         DISP_E_MEMBERNOTFOUND},
        {"wrong-count", [&] { m_driver.InvokeHelper(Id("AddLong"), DISPATCH_METHOD, VT_EMPTY, nullptr, raiseParams, 1L); },
         DISP_E_BADPARAMCOUNT},
        {"result-does-not-convert", [&] {
             long n = 0;
             m_driver.InvokeHelper(Id("Concat"), DISPATCH_METHOD, VT_I4, &n, concatParams, "x", "y");
         }, DISP_E_TYPEMISMATCH},
        {"no-object", [&] {
             COleDispatchDriver empty;
             empty.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, (const BYTE*)VTS_NONE);
         }, E_POINTER},
    };
    for (const OleCase& c : oleCases) {
        SCOPED_TRACE(c.id);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (COleException* e) {
            EXPECT_EQ(c.sc, e->m_sc);
            e->Delete();
        }
    }
}

TEST_F(OleDriver, DriversHoldAndReleaseTheirReference)
{
    // Counts are compared with this base, so the test does not depend on how many references the
    // fixture holds.
    LONG nBase = m_target.m_dwRef;
    {
        // GetIDispatch(TRUE) adds the one reference and the driver takes it over, so the count
        // rises by one, not two.
        COleDispatchDriver owner(m_target.GetIDispatch(TRUE));
        EXPECT_EQ(nBase + 1, m_target.m_dwRef);
        COleDispatchDriver copy(owner);
        EXPECT_EQ(nBase + 2, m_target.m_dwRef);
        COleDispatchDriver assigned;
        assigned = copy;
        EXPECT_EQ(nBase + 3, m_target.m_dwRef);
        assigned.ReleaseDispatch();
        EXPECT_EQ(nullptr, assigned.m_lpDispatch);
        EXPECT_EQ(nBase + 2, m_target.m_dwRef);
        // Detaching hands the reference to the caller without changing the count. After the
        // explicit Release only owner still holds one, and the end of the scope returns the count
        // to the base.
        LPDISPATCH pDetached = copy.DetachDispatch();
        EXPECT_EQ(nBase + 2, m_target.m_dwRef);
        pDetached->Release();
    }
    EXPECT_EQ(nBase, m_target.m_dwRef);

    // Creation failures leave the driver empty with the status.
    COleDispatchDriver driver;
    COleException error;
    // With an exception object passed in, the failure is reported by the return value and m_sc
    // instead of being thrown.
    EXPECT_FALSE(driver.CreateDispatch("QelFx.No.Such.Class", &error));
    EXPECT_TRUE(FAILED(error.m_sc));
    EXPECT_EQ(nullptr, driver.m_lpDispatch);
}

// ---- exceptions, locks, registry, documents -------------------------------------------------

TEST(OleState, ProcessAnswersTheStatusOfAnyException)
{
    // These exceptions live on the stack, so none of them is deleted. FALSE tells the memory
    // exception that it is not to be freed automatically.
    COleException ole(E_NOTIMPL);
    COleDispatchException withStatus("x", 0, 0);
    withStatus.m_scError = E_ABORT;
    COleDispatchException withCode("x", 0, 5);
    CMemoryException memory(FALSE);
    CFileException file;
    EXPECT_EQ(E_NOTIMPL, COleException::Process(&ole));
    EXPECT_EQ(E_ABORT, COleException::Process(&withStatus));
    // A dispatch exception that has only a code, no status, maps to the general DISP_E_EXCEPTION.
    // An exception type without an OLE meaning, like the file exception, gives E_UNEXPECTED.
    EXPECT_EQ(DISP_E_EXCEPTION, COleException::Process(&withCode));
    EXPECT_EQ(E_OUTOFMEMORY, COleException::Process(&memory));
    EXPECT_EQ(E_UNEXPECTED, COleException::Process(&file));

    char szText[256];
    EXPECT_TRUE(ole.GetErrorMessage(szText, sizeof(szText)));
    EXPECT_NE('\0', szText[0]);
    // System messages usually end in a line break, so this checks that it is trimmed.
    EXPECT_NE('\n', szText[strlen(szText) - 1]);
    EXPECT_FALSE(COleDispatchException("", 0, 1).GetErrorMessage(szText, sizeof(szText)));
}

TEST(OleState, LocksDecideWhetherTheProgramMayEnd)
{
    // Other objects in the process may hold locks already, so the expectations are relative to the
    // count found here.
    LONG nBefore = AfxOleGetLockCount();
    AfxOleLockApp();
    AfxOleLockApp();
    EXPECT_FALSE(AfxOleCanExitApp());
    AfxOleUnlockApp();
    EXPECT_FALSE(AfxOleCanExitApp());
    AfxOleUnlockApp();
    EXPECT_EQ(nBefore, AfxOleGetLockCount());
    // Ending is allowed only at a count of zero, so the answer depends on whether the count was
    // zero at the start.
    EXPECT_EQ(nBefore == 0, AfxOleCanExitApp() != FALSE);
    // An unlock without a lock is ignored rather than going below zero.
    if (nBefore == 0) {
        AfxOleUnlockApp();
        EXPECT_EQ(0, AfxOleGetLockCount());
    }
}

TEST(OleState, RegistryEntriesOfAServerClass)
{
    const CLSID clsid = {0x6c1d2e4f, 0x1a2b, 0x4c3d, {0x8e, 0x9f, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab}};
    const std::string clsidKey = "CLSID\\{6C1D2E4F-1A2B-4C3D-8E9F-0123456789AB}";
    ASSERT_TRUE(AfxOleRegisterServerClass(clsid, "QelFx.RegTest.1", "Registry Test", "Z:\\srv dir\\srv.exe.so"));
    EXPECT_EQ("Registry Test", ClassesValue("QelFx.RegTest.1"));
    EXPECT_EQ("{6C1D2E4F-1A2B-4C3D-8E9F-0123456789AB}", ClassesValue("QelFx.RegTest.1\\CLSID"));
    EXPECT_EQ("QelFx.RegTest.1", ClassesValue(clsidKey + "\\ProgID"));
    // COM starts the server from this text: a path with blanks is quoted.
    EXPECT_EQ("\"Z:\\srv dir\\srv.exe.so\"", ClassesValue(clsidKey + "\\LocalServer32"));
    CLSID found;
    // COM itself resolves the name here, which proves that the entries have the form it reads, not
    // just that the text was stored.
    EXPECT_EQ(S_OK, ::CLSIDFromProgID(L"QelFx.RegTest.1", &found));
    EXPECT_TRUE(IsEqualCLSID(clsid, found));

    EXPECT_TRUE(AfxOleUnregisterClass(clsid, "QelFx.RegTest.1"));
    EXPECT_EQ("<missing>", ClassesValue("QelFx.RegTest.1\\CLSID"));
    EXPECT_EQ("<missing>", ClassesValue(clsidKey + "\\ProgID"));
    // Removing what is not there is no failure.
    EXPECT_TRUE(AfxOleUnregisterClass(clsid, "QelFx.RegTest.1"));
}

// Without a path the server is this program's code: started from a Linux
// shell, the program's module name is its launcher script x.exe, which
// COM cannot start from inside Wine.
TEST(OleState, ServerOfTheRegistryEntriesIsTheProgramsCode)
{
    const CLSID clsid = {0x6c1d2e50, 0x1a2b, 0x4c3d, {0x8e, 0x9f, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab}};
    const std::string clsidKey = "CLSID\\{6C1D2E50-1A2B-4C3D-8E9F-0123456789AB}";
    ASSERT_TRUE(AfxOleRegisterServerClass(clsid, "QelFx.RegTest.2", "Registry Test", NULL));
    std::string server = ClassesValue(clsidKey + "\\LocalServer32");
    // Strips the quotes that a path with blanks would carry, so that the rest can be used as a
    // file name.
    if (!server.empty() && server[0] == '"')
        server = server.substr(1, server.size() - 2);
    // ".exe.so" has seven characters. The size check keeps the unsigned subtraction from wrapping
    // when the text is shorter.
    EXPECT_EQ(".exe.so", server.substr(server.size() > 7 ? server.size() - 7 : 0)) << server;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(server.c_str())) << server;
    EXPECT_TRUE(AfxOleUnregisterClass(clsid, "QelFx.RegTest.2"));
}

// A server document without frames, with its items.
class ItemDoc;

class ItemServerItem : public COleServerItem
{
public:
    ItemServerItem(COleServerDoc* pDoc, BOOL bAutoDelete, int* pnDeleted)
        : COleServerItem(pDoc, bAutoDelete), m_pnDeleted(pnDeleted)
    {
    }
    // Counts through the test's variable, so deletions by the document and by the test add up in
    // one place.
    ~ItemServerItem() override { ++*m_pnDeleted; }
    int* m_pnDeleted;
};

class ItemClientItem : public COleClientItem
{
public:
    ItemClientItem(COleDocument* pDoc, int* pnDeleted) : COleClientItem(pDoc), m_pnDeleted(pnDeleted) {}
    ~ItemClientItem() override { ++*m_pnDeleted; }
    int* m_pnDeleted;
};

class ItemDoc : public COleServerDoc
{
public:
    ItemDoc(int* pnDeleted, bool* pbDocDeleted) : m_pnDeleted(pnDeleted), m_pbDocDeleted(pbDocDeleted)
    {
        // Gives the document an IDispatch, through which the test drops the last reference.
        EnableAutomation();
    }
    ~ItemDoc() override { *m_pbDocDeleted = true; }
    // Called when the document has no embedded item yet. The new item is auto-delete, so the
    // document disposes of it.
    COleServerItem* OnGetEmbeddedItem() override
    {
        ++m_nMade;
        return new ItemServerItem(this, TRUE, m_pnDeleted);
    }
    int m_nMade = 0;
    int* m_pnDeleted;
    bool* m_pbDocDeleted;
};

TEST(OleDocuments, ItemsBelongToTheirDocument)
{
    int nDeleted = 0;
    bool bDocDeleted = false;
    ItemDoc* pDoc = new ItemDoc(&nDeleted, &bDocDeleted);
    COleServerItem* pEmbedded = pDoc->GetEmbeddedItem();
    ASSERT_NE(nullptr, pEmbedded);
    EXPECT_EQ(pEmbedded, pDoc->GetEmbeddedItem());
    EXPECT_EQ(1, pDoc->m_nMade);
    EXPECT_EQ(pDoc, pEmbedded->GetDocument());
    EXPECT_FALSE(pEmbedded->IsLinkedItem());
    // It is not the document's embedded item, so it counts as a linked one.
    ItemServerItem* pLinked = new ItemServerItem(pDoc, TRUE, &nDeleted);
    EXPECT_TRUE(pLinked->IsLinkedItem());
    // Lives on the stack and passes FALSE, so the document must never delete it.
    ItemServerItem keptItem(pDoc, FALSE, &nDeleted);
    ItemClientItem* pClient = new ItemClientItem(pDoc, &nDeleted);

    CSize size(1, 1);
    EXPECT_FALSE(pEmbedded->OnGetExtent(DVASPECT_CONTENT, size));
    // Starts as a non-empty rectangle so that the default handler is seen to empty it.
    CRect rect(1, 2, 3, 4);
    pClient->OnGetItemPosition(rect);
    EXPECT_TRUE(rect.IsRectEmpty());
    EXPECT_TRUE(pClient->CanActivate());

    POSITION pos = pDoc->GetStartPosition();
    // The document keeps client and server items together; each getter skips the other kind, so
    // the three server items do not appear here.
    EXPECT_EQ(pClient, pDoc->GetNextClientItem(pos));
    EXPECT_EQ(nullptr, pDoc->GetNextClientItem(pos));
    pos = pDoc->GetStartPosition();
    EXPECT_EQ(pEmbedded, pDoc->GetNextServerItem(pos));

    // An item deleted on its own leaves the document's list.
    delete pLinked;
    EXPECT_EQ(1, nDeleted);

    // The last outside reference closes the document, which deletes the
    // items it owns (the one without auto-delete stays its maker's).
    IDispatch* pDisp = pDoc->GetIDispatch(FALSE);
    pDisp->Release();
    EXPECT_TRUE(bDocDeleted);
    // The linked item deleted above, then the embedded and the client item with the document, make
    // 3. The kept item is still alive.
    EXPECT_EQ(3, nDeleted);
    // The closing document has to clear this link, or the item would be left pointing at a deleted
    // document when it is destroyed at the end of the test.
    EXPECT_EQ(nullptr, keptItem.GetDocument());
}

}  // namespace
