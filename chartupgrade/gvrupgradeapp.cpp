// GVRUpgradeApp (gvrupgradeapp.h) and the program's application object.
#include "gvrupgradeapp.h"

#include "adutrace.h"
#include "brevbuffer.h"
#include "cofimbses.h"
#include "cofimbstmt.h"
#include "pith40.h"
#include "quibutility.h"

#include <stdarg.h>
#include <stdlib.h>

#include <memory>
#include <string>

namespace {

// Loads the stored chart document from the repository, stores it again in the other layout and
// reports the outcome as an exit code. The constructor starts the core library and string support;
// InitInstance opens the session, creates the built-ins and posts a thread message. That message
// brings control to OnRun once the message loop is running, and OnRun loads, stores and ends the
// loop. One session serves both the load and the store.
const char kBlobKey[] = "NOSUBID";

// The core library's start-up: the component registers itself with its
// descriptor table, then asks for the core's version.  Neither answer is
// needed.
void StartCoreLibrary()
{
    // The library is never freed here, so it stays loaded after this function; if it cannot be
    // loaded, the program carries on without it.
    HMODULE hPith = ::LoadLibraryA("pith40.dll");
    if (hPith == nullptr) return;
    auto pfnRegister = reinterpret_cast<PFN_PITH_REGISTER_COMPONENT>(
        ::GetProcAddress(hPith, MAKEINTRESOURCEA(PITH_ORDINAL_REGISTER_COMPONENT)));
    auto pfnVersion = reinterpret_cast<PFN_PITH_GET_CORE_VERSION>(
        ::GetProcAddress(hPith, MAKEINTRESOURCEA(PITH_ORDINAL_GET_CORE_VERSION)));
    const void* pfnHook = reinterpret_cast<const void*>(::GetProcAddress(hPith, MAKEINTRESOURCEA(PITH_ORDINAL_CORE_HOOK)));
    static const char* s_pszComponent = "Ardune QuibUtility";
    PithDescriptorTable table = {{{"lsf", 3}, {"", 0}, {"", 0}, {pfnHook, 1}, {"", 0}, {"", 0}, {"", 0}}, 0, 32768};
    // Each entry point is tested on its own, so a missing ordinal skips just that call.
    if (pfnRegister != nullptr) pfnRegister(&s_pszComponent, &table);
    DWORD nMajor = 0, nMinor = 0;
    if (pfnVersion != nullptr) pfnVersion(&nMajor, &nMinor);
}

// Releases with free, to match the malloc in StoreToRepository.
struct FreeBlock {
    void operator()(BYTE* p) const { free(p); }
};

}  // namespace

// A message posted without a window goes to the thread itself, so it needs a thread entry here,
// not a command handler.
BEGIN_MESSAGE_MAP(GVRUpgradeApp, CWinApp)
    ON_THREAD_MESSAGE(WM_COMMAND, OnRun)
END_MESSAGE_MAP()

GVRUpgradeApp::GVRUpgradeApp() : CWinApp(nullptr), m_pStmt(nullptr), m_pSession(nullptr), m_nExitCode(kExitDone)
{
    StartCoreLibrary();
    { QuibCoreUtility utility(65535); }
    LythString::InitializeCoreAndNls();
}

GVRUpgradeApp::~GVRUpgradeApp()
{
    // The statement goes first because it was given the session. If InitInstance never created
    // them, both are null and the deletes do nothing.
    delete m_pStmt;
    delete m_pSession;
}

void GVRUpgradeApp::Report(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    LythString text;
    text.FormatV(pszFormat, args);
    va_end(args);
    text = LythString("gvrupgrade: ") + text + "\n";
    // Passed through "%s" so that a percent sign in the text is not taken as a format.
    AduTrace("%s", text.GetString());
    DWORD nWritten = 0;
    HANDLE hErr = ::GetStdHandle(STD_ERROR_HANDLE);
    // A program started without a console or redirection may have no error handle; the text then
    // goes to the trace alone.
    if (hErr != nullptr && hErr != INVALID_HANDLE_VALUE)
        ::WriteFile(hErr, text.GetString(), DWORD(text.GetByteLength()), &nWritten, nullptr);
}

BOOL GVRUpgradeApp::InitInstance()
{
    GorvaInit();
    // Tokens: runs of anything but blanks, tabs and line feeds; the first
    // three are the logon, the rest are ignored.
    LythString* const tokens[] = {&m_strLogon1, &m_strLogon2, &m_strLogon3};
    const char* p = m_lpCmdLine != nullptr ? m_lpCmdLine : "";
    // A missing token comes out empty, since start and p are then equal: a command line of "u  v"
    // gives "u", "v" and "". CharNextA steps over a double-byte character as a whole.
    for (LythString* pToken : tokens) {
        while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
        const char* start = p;
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n') p = ::CharNextA(p);
        *pToken = std::string(start, p - start).c_str();
    }

    m_pSession = new CoFimbSes;
    if (m_pSession->OpenSession(m_strLogon1, m_strLogon2, m_strLogon3, 0) != 0) {
        Report("The repository session could not be opened: %s", m_pSession->GetLastError().GetString());
        // The framework calls ExitInstance even when InitInstance returns FALSE, so this code
        // still becomes the process result.
        m_nExitCode = kExitNoSession;
        return FALSE;
    }
    m_pStmt = new CoFimbStmt;
    m_pStmt->SetSession(m_pSession);

    m_doc.m_pStmt = m_pStmt;
    m_doc.m_bBuiltInsWanted = 1;
    // Must precede the load: storing skips the first 70, 70 and 58 list positions, so user entries
    // loaded into empty lists would be passed over.
    m_doc.CreateBuiltIns();

    ::PostThreadMessage(::GetCurrentThreadId(), WM_COMMAND, 0, 0);
    return TRUE;
}

void GVRUpgradeApp::OnRun(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    // Nothing above this handler would catch a failure but the framework's
    // stop box, which an unattended run would wait on for ever.
    try {
        switch (LoadFromRepository()) {
        // With nothing stored the store still runs, writing the three counts and any user-defined
        // entries that the document holds.
        case kLoaded:
        case kNoneStored:
            m_nExitCode = StoreToRepository() ? kExitDone : kExitStoreFailed;
            break;
        case kNotOldLayout:
            m_nExitCode = kExitUnreadable;
            break;
        case kReadFailed:
            m_nExitCode = kExitReadFailed;
            break;
        }
    } catch (CException* e) {
        char szCause[256] = "";
        e->GetErrorMessage(szCause, sizeof szCause);
        // The class and the message are taken before Delete, which frees the exception object.
        const bool bMemory = e->IsKindOf(RUNTIME_CLASS(CMemoryException));
        e->Delete();
        Report("The stored chart document could not be converted (%s); it is left as it was.",
               bMemory ? "out of memory" : szCause[0] != '\0' ? szCause : "unreadable archive");
        m_nExitCode = kExitUnreadable;
    } catch (std::bad_alloc&) {
        Report("The stored chart document could not be converted (out of memory); it is left as it was.");
        m_nExitCode = kExitUnreadable;
    }
    // Comes after the store, and the handled failures reach it too.
    m_doc.ReleaseScratch();
    AfxPostQuitMessage(0);
}

GVRUpgradeApp::LoadResult GVRUpgradeApp::LoadFromRepository()
{
    CWaitCursor wait;
    DWORD nLength = 0;
    BYTE* pData = nullptr;
    const int rc = CoFimbStmt::LoadBlob(CoFimbStmt::RepositoryBlobType(CoFimbStmt::ChartDocumentBlob), &nLength,
                                        &pData, m_pSession, kBlobKey);
    // Takes the block before rc is examined, so each return and any exception below frees it.
    std::unique_ptr<BYTE, FreeBlock> block(pData);
    if (rc == 0) {
        BrevBuffer buffer(0);
        // When the load fails, the returned bytes are unpacked as an error text, not as a
        // document.
        buffer.SetBuf(pData, int(nLength));
        LythString strError;
        if (!buffer.Restore(&strError)) strError = "no reason given";
        Report("The stored chart document could not be read: %s", strError.GetString());
        return kReadFailed;
    }
    if (pData == nullptr) return kNoneStored;

    CMemFile file(1024);
    file.Write(pData, nLength);
    // Writing left the position at the end, where the archive would find nothing to read.
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load, 4096);
        try {
            m_doc.Serialize(ar);
            // The archive reads ahead, and Close moves the file position back over unused bytes.
            // Only then does GetPosition tell what was consumed: 4600 if 4600 of 5000 bytes were
            // used.
            ar.Close();
        } catch (...) {
            // Abort closes the archive without throwing, so the original exception travels on to
            // OnRun.
            ar.Abort();
            throw;
        }
    }
    // The blob carries no mark of its layout: a document that is already in
    // the new layout reads as something else, which either fails or stops
    // short of the end.
    const ULONGLONG nRead = file.GetPosition();
    if (nRead != nLength) {
        Report("The stored chart document is not in the old layout (%llu of %lu bytes read); it is left as it was.",
               static_cast<unsigned long long>(nRead), static_cast<unsigned long>(nLength));
        return kNotOldLayout;
    }
    return kLoaded;
}

BOOL GVRUpgradeApp::StoreToRepository()
{
    CWaitCursor wait;
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        m_doc.Serialize(ar);
        // Flushes the last partly filled buffer; the length taken below would otherwise miss it.
        ar.Close();
    }
    // With all three counters at zero and no flagged entries, the file still holds three 16-bit
    // counts, so n is 6.
    const UINT n = UINT(file.GetLength());
    if (n == 0) return TRUE;
    std::unique_ptr<BYTE, FreeBlock> block(static_cast<BYTE*>(malloc(size_t(n) + 1)));
    // malloc reports failure by null, which is turned into the exception that OnRun reports as out
    // of memory.
    if (!block) AfxThrowMemoryException();
    file.SeekToBegin();
    file.Read(block.get(), n);
    if (!CoFimbStmt::StoreBlob(CoFimbStmt::RepositoryBlobType(CoFimbStmt::ChartDocumentBlob), n, block.get(),
                               m_pSession, kBlobKey)) {
        Report("The converted chart document could not be stored; the stored one is left as it was.");
        return FALSE;
    }
    return TRUE;
}

int GVRUpgradeApp::ExitInstance()
{
    // OnRun ends the loop with 0, so the real result travels in this field.
    return m_nExitCode;
}

// Being a global, it runs the constructor's start-up work before WinMain, and so before
// InitInstance.
GVRUpgradeApp theApp;

// Registered as the program always did; nothing uses the number.
static const UINT s_nRunMessage = ::RegisterWindowMessageA("GVRUpgradeRun");
