// The host's test program: its application object (the host's own, run case
// by case in the test's process), a database with formatted collections,
// and a stand-in viewer thread class bound in place of the data viewer's.
#ifndef KOPAPPTEST_H
#define KOPAPPTEST_H

#include "qelgtest.h"
#include "testdb.h"

#include "kopapp_res.h"
#include "lumappapp.h"
#include "lumappdoc.h"
#include "lumappmfm.h"
#include "lumappviewer.h"
#include "lumappvw.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class KopAppTestApp : public LumappApp
{
public:
    // InitInstance with commandLine as the text after the program name; its
    // answer.  The state it made stays until End.
    BOOL Start(const std::string& commandLine);
    // Destroys the main window (if any), the templates and the class
    // factory's registration, drops a pending WM_QUIT and disconnects this
    // thread; answers the quit code when one was posted, else -1.
    int End();

    LumappMainFrame* Frame();
    LumappDoc* Doc();
    LumappView* View();

private:
    std::string m_strLine;
};

KopAppTestApp& TestApp();

// Dispatches this thread's messages until none waits (a WM_QUIT is left in
// the queue).
void PumpUntilIdle();

// A collection as the test writes it into QEL_COLLECTION.
struct TestCollection {
    std::string name;
    std::string start;   // "YYYY-MM-DD HH24:MI:SS"
    std::string end;
    std::string scheduledBy;
};

// A fresh database of one back end, formatted collections written by the
// node's formatter (or QEL_COLLECTION by hand).
class HostDatabase
{
public:
    // Null (with *why) when the back end is not here.
    static std::unique_ptr<HostDatabase> Make(qelsql::Backend backend, std::string* why);

    // Formats a collection with the node's formatter, with these data file
    // event records (none: a collection without events); answers its number.
    long Format(const TestCollection& c, const std::vector<std::string>& events = {});
    // Makes QEL_COLLECTION by hand with a text COLLECTION_ID, so that a row
    // can hold an id that does not read as a number.
    void MakeTextIdTable();
    void InsertRow(const std::string& id, const TestCollection& c);
    void Exec(const std::string& sql) { m_db->Exec(sql); }
    std::string Logon() const { return m_db->Connect(); }
    std::string User() const { return m_db->User(); }
    std::string Service() const { return m_db->Service(); }
    qelsql::Backend Backend() const { return m_db->GetBackend(); }

private:
    std::unique_ptr<qeltest::TestDatabase> m_db;
    std::unique_ptr<qelsql::Session> m_session;
};

// The stand-in viewer: records its setters, ends on WM_QUIT, or on a close
// request once its queue is empty, as the data viewer's thread does.  While
// s_nDrainWorkMs is above 0 each wake-up costs it that much work, so a
// flood of wake-ups keeps its queue from ever running empty.
class FakeViewer : public CWinThread
{
    DECLARE_DYNCREATE(FakeViewer)
public:
    FakeViewer();
    ~FakeViewer() override;
    BOOL InitInstance() override { return TRUE; }
    int Run() override;

    KYST_String m_strName;
    long m_nNumber = 0;
    KYST_String m_strTarget;
    KYST_String m_strRepository;
    std::vector<std::string> m_calls;   // the setters in the order called
    std::atomic<int> m_bCloseRequested{0};
    std::atomic<int> m_nCloseRequests{0};

    static std::atomic<int> s_nAlive;
    static std::atomic<int> s_nDrainWorkMs;
    static std::vector<FakeViewer*> s_started;   // every object the host made, in order
};

// Binds FakeViewer while it exists.
class FakeViewerBinding
{
public:
    FakeViewerBinding();
    ~FakeViewerBinding();

private:
    const LumappViewerBinding* m_pOld;
};

// Waits (serving this thread's queue) until pThread has ended.
bool WaitForThreadEnd(CWinThread* pThread);

// The running test application's list: selects row nRow; Open's command
// state; Open as the menu sends it.
void SelectListRow(int nRow);
BOOL OpenEnabled();
void OpenSelectedRow();

#endif
