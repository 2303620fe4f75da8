// GVRUpgradeApp: the upgrade tool's application.  One run opens a
// repository session with the first three command-line tokens, builds the
// built-in chart catalogue, reads the stored chart document (blob type 10,
// key "NOSUBID") in the old layout and stores it back in the new layout,
// then ends.  It opens no window.
//
// States: built (static initialisation: libraries ready, no session) ->
// InitInstance (session open, statement bound, catalogue built, run
// command posted) -> OnRun (load, store, quit) -> ExitInstance.
//
// The document is stored only after a read that was whole: LoadBlob
// succeeded and either nothing was stored or the old-layout read ended
// without error exactly at the blob's end.  Anything else leaves the
// stored blob as it was.  Exit codes:
//   0  converted, or nothing was stored (an empty document was written)
//   2  the session could not be opened
//   3  the stored document is unreadable or not in the old layout
//   4  the stored document could not be read from the repository
//   5  the converted document could not be stored
// Each failure is also written as one line to the standard error and the
// debug trace.
#ifndef GVRUPGRADEAPP_H
#define GVRUPGRADEAPP_H

#include "framework.h"
#include "gvrdoc.h"
#include "lythstring.h"

class CoFimbSes;
class CoFimbStmt;

class GVRUpgradeApp : public CWinApp
{
public:
    enum ExitCode {
        kExitDone = 0,
        kExitNoSession = 2,
        kExitUnreadable = 3,
        kExitReadFailed = 4,
        kExitStoreFailed = 5,
    };
    enum LoadResult { kLoaded, kNoneStored, kNotOldLayout, kReadFailed };

    GVRUpgradeApp();
    ~GVRUpgradeApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The whole conversion (WM_COMMAND 0 as a thread message), then quit.
    void OnRun(WPARAM wParam, LPARAM lParam);
    // Fills the document's user-defined lists from the stored blob.
    // Archive and memory exceptions of the read pass to the caller.
    LoadResult LoadFromRepository();
    // Writes the document as a new blob over the stored one; FALSE when
    // the store failed.
    BOOL StoreToRepository();

    LythString m_strLogon1;
    LythString m_strLogon2;
    LythString m_strLogon3;
    CoFimbStmt* m_pStmt;            // owned
    CoFimbSes* m_pSession;          // owned
    GVRDoc m_doc;

private:
    void Report(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

    int m_nExitCode;

    DECLARE_MESSAGE_MAP()
};

#endif
