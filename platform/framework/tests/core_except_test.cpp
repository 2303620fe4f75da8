// Exceptions: the TRY/CATCH forms and who ends an exception's life, the
// preallocated memory exception, descriptions, and ReportError's route.
#include "qelgtest.h"
#include "fxcore.h"

#include <string>

namespace {

// The count is shared by the tests of this file, so each one that uses it sets it to zero before
// throwing.
int g_nLiving = 0;

// Counts the instances alive, to see which CATCH deletes what.
class FxCountedException : public CException
{
public:
    FxCountedException() { ++g_nLiving; }
    // The destructor is virtual, so the count also falls when the object is deleted through a
    // CException pointer.
    ~FxCountedException() override { --g_nLiving; }
};

std::string g_strBoxText;
UINT g_nBoxType = 0;

// Takes the place of the message box, so no window waits for a user. Only the last call is kept,
// and the IDOK it returns is what ReportError gives back to its caller.
int RecordBox(LPCSTR lpszText, UINT nType, UINT)
{
    g_strBoxText = lpszText;
    g_nBoxType = nType;
    return IDOK;
}

}  // namespace

TEST(TryCatch, CaughtExceptionEndsWithItsBlock)
{
    g_nLiving = 0;
    bool bCaught = false;
    TRY
    {
        THROW(new FxCountedException);
    }
    // The handlers are tried in order by run-time class. The thrown object is a CException but no
    // CFileException, so it passes on to the next one.
    CATCH(CFileException, e)
    {
        ADD_FAILURE() << "the wrong handler ran";
    }
    AND_CATCH(CException, e)
    {
        bCaught = true;
        EXPECT_EQ(1, g_nLiving);  // alive inside its block
    }
    // The exception is deleted as the handler ends, so the count is 1 inside the block and 0 after
    // this line.
    END_CATCH
    EXPECT_TRUE(bCaught);
    EXPECT_EQ(0, g_nLiving);
}

TEST(TryCatch, ThrowLastPassesTheSameExceptionOn)
{
    g_nLiving = 0;
    CException* pInner = nullptr;
    CException* pOuter = nullptr;
    TRY
    {
        TRY
        {
            THROW(new FxCountedException);
        }
        CATCH_ALL(e)
        {
            // The address is saved first because THROW_LAST leaves the block at once.
            pInner = e;
            THROW_LAST();
        }
        END_CATCH_ALL
    }
    CATCH_ALL(e)
    {
        pOuter = e;
        EXPECT_EQ(1, g_nLiving);  // the inner block did not delete it
    }
    // From here both saved pointers refer to a deleted object. They may be compared as addresses
    // but not followed.
    END_CATCH_ALL
    EXPECT_EQ(pInner, pOuter);
    EXPECT_EQ(0, g_nLiving);

    // A plain catch owns the exception and ends it with Delete.
    try
    {
        AfxThrowArchiveException(CArchiveException::badSchema, "doc.gvr");
    }
    catch (CException* e)
    {
        // Guards the static_cast below: on any other class the test stops here.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
        CArchiveException* pArchive = static_cast<CArchiveException*>(e);
        EXPECT_EQ(CArchiveException::badSchema, pArchive->m_cause);
        EXPECT_STREQ("doc.gvr", (LPCSTR)pArchive->m_strFileName);
        e->Delete();
    }
}

TEST(CMemoryException, IsOnePreallocatedObjectThatDeleteLeaves)
{
    CMemoryException* pFirst = nullptr;
    CMemoryException* pSecond = nullptr;
    // Throwing twice and keeping both addresses shows whether the same object is used again.
    for (CMemoryException** pp : {&pFirst, &pSecond})
    {
        try
        {
            AfxThrowMemoryException();
        }
        catch (CMemoryException* e)
        {
            *pp = e;
            e->Delete();  // does nothing: the object is not on the heap
        }
    }
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(pFirst, pSecond);
    // This flag is what makes Delete leave the object in place; without it pFirst would dangle by
    // now.
    EXPECT_FALSE(pFirst->m_bAutoDelete);
    char message[64];
    EXPECT_TRUE(pFirst->GetErrorMessage(message, sizeof message));
    EXPECT_STREQ("Out of memory.", message);
}

TEST(CException, DescriptionsAndReportError)
{
    struct Case
    {
        const char* id;
        CException* pException;
        const char* expectedPart;
    };
    // These exceptions are locals, handed out by address, so nothing may call Delete on them.
    CFileException notFound(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "a.fdf");
    // The cause is derived from the Windows error code. No file name is given, so the text falls
    // back to "the file".
    CFileException full(CFileException::OsErrorToException(ERROR_DISK_FULL), ERROR_DISK_FULL);
    CArchiveException endOfFile(CArchiveException::endOfFile, "blob");
    CArchiveException badClass(CArchiveException::badClass);
    const Case cases[] = {
        {"file-not-found", &notFound, "a.fdf was not found."},
        {"disk-full-without-name", &full, "The disk is full while accessing the file."},
        {"archive-end", &endOfFile, "Unexpected end of blob"},
        {"archive-class", &badClass, "unexpected class"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        char message[256];
        // Starts at a value other than the expected 0, which proves that GetErrorMessage writes
        // the help context itself.
        UINT nHelp = 99;
        EXPECT_TRUE(c.pException->GetErrorMessage(message, sizeof message, &nHelp));
        EXPECT_NE(nullptr, strstr(message, c.expectedPart)) << message;
        EXPECT_EQ(0u, nHelp);
    }
    // Four bytes leave room for three characters and the terminator, so "a.fdf was not found."
    // becomes "a.f".
    char tiny[4];
    EXPECT_TRUE(notFound.GetErrorMessage(tiny, sizeof tiny));
    EXPECT_STREQ("a.f", tiny);  // truncated, still terminated

    // The hook outlives this test unless it is put back, so the old one is kept and restored on
    // the last line.
    AFX_CORE_MSGBOX_PROC pfnOld = AfxSetCoreMessageBoxProc(&RecordBox);
    EXPECT_EQ(IDOK, notFound.ReportError(MB_ICONSTOP));
    EXPECT_EQ("a.fdf was not found.", g_strBoxText);
    EXPECT_EQ((UINT)MB_ICONSTOP, g_nBoxType);
    // FALSE turns automatic deletion off, as a local object needs.
    CException plain(FALSE);
    plain.ReportError(MB_OK, 40000);  // no description: the string resource
    // The resource text arrives as stored; its %d and %s are not filled in.
    EXPECT_EQ("Collection %d of %s", g_strBoxText);
    AfxSetCoreMessageBoxProc(pfnOld);
}
