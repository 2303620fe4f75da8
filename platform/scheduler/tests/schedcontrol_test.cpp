// The scheduler control as its hosts see it: created through COM by its
// registered class id in a window of the framework's control container,
// reached by its dispatch ids, and driven through its child windows.
#include "qelgtest.h"
#include "framework.h"
#include "consoleschedule.h"

#include <commctrl.h>
#include <ocidl.h>

#include <initguid.h>
#include "tavosched.h"

namespace {

// Drives the scheduler control from outside, through its dispatch interface and by messages to its
// child windows. The fixture creates a host window and the control inside it for each test;
// SchedWnd wraps the calls by dispatch id and imitates clicks, typing and date picking. The tests
// load a schedule string, change entries and compare the string that comes back, in several cases
// also asking ConsoleSchedule whether it can read it. The framework, COM and control container
// support are started in main before a test runs.
class SchedTestApp : public CWinApp
{
};
// The framework keeps a single application object and expects it to exist when main calls
// AfxWinInit, so it is a global.
SchedTestApp theApp;

// Handles what is queued and returns as soon as the queue is empty; PeekMessage does not wait for
// more as GetMessage would.
void PumpUntilIdle()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// The calls the trace manager makes, by dispatch id.
class SchedWnd : public CWnd
{
public:
    // The result is the control's own answer, which the tests read as accepted or refused.
    BOOL SetScheduleString(LPCTSTR lpsz)
    {
        static const BYTE params[] = VTS_BSTR;
        BOOL b = FALSE;
        InvokeHelper(TAVOSCHED_DISPID_SETSCHEDULE, DISPATCH_METHOD, VT_BOOL, &b, params, lpsz);
        return b;
    }
    // The control hands over a BSTR that the caller owns, so it is freed here once converted. The
    // text is written to str whatever the control answers, which lets a test see what a refusal
    // leaves in it.
    BOOL GetScheduleString(CString& str)
    {
        static const BYTE params[] = VTS_PBSTR;
        BSTR bstr = NULL;
        BOOL b = FALSE;
        InvokeHelper(TAVOSCHED_DISPID_GETSCHEDULE, DISPATCH_METHOD, VT_BOOL, &b, params, &bstr);
        // The first call measures and the second fills. The length is passed explicitly, so n
        // counts no terminator; an empty or null BSTR has length 0 and ends as an empty string.
        int n = ::WideCharToMultiByte(CP_ACP, 0, bstr, (int)::SysStringLen(bstr), NULL, 0, NULL, NULL);
        std::string text((size_t)n, '\0');
        ::WideCharToMultiByte(CP_ACP, 0, bstr, (int)::SysStringLen(bstr), &text[0], n, NULL, NULL);
        ::SysFreeString(bstr);
        str = text.c_str();
        return b;
    }
    void SetBool(DISPID id, BOOL b) { SetProperty(id, VT_BOOL, b); }
    BOOL GetBool(DISPID id)
    {
        BOOL b = FALSE;
        GetProperty(id, VT_BOOL, &b);
        return b;
    }
    HWND Child(int nID) { return ::GetDlgItem(m_hWnd, nID); }
    // BM_CLICK runs the button's own handling: automatic boxes and radio buttons change state and
    // the control gets BN_CLICKED, all before SendMessage returns.
    void Click(int nID) { ::SendMessage(Child(nID), BM_CLICK, 0, 0); }
    void SetText(int nID, const char* psz) { ::SetWindowTextA(Child(nID), psz); }
    // Serves date and time pickers alike; hour and minute matter for the time pickers. The trip
    // through FILETIME fills in the day of the week.
    void SetDate(int nID, int year, int month, int day, int hour = 0, int minute = 0)
    {
        SYSTEMTIME st = {};
        st.wYear = (WORD)year;
        st.wMonth = (WORD)month;
        st.wDay = (WORD)day;
        st.wHour = (WORD)hour;
        st.wMinute = (WORD)minute;
        FILETIME ft;
        ::SystemTimeToFileTime(&st, &ft);
        ::FileTimeToSystemTime(&ft, &st);
        ::SendMessage(Child(nID), DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    }
};

class SchedControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host is a popup without WS_VISIBLE, so it stays off the screen; it gives the control
        // a parent and a container.
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 600, 400, NULL, NULL));
        ASSERT_TRUE(m_ctrl.CreateControl(CLSID_TavoScheduler, NULL, WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 440, 280),
                                         &m_parent, 1001))
            << "the control is registered in the prefix (scripts/registry/tavosched.reg)";
    }
    // Destroying the host takes the control's window with it; the pump then clears what is still
    // queued, so that nothing is left over for the next test.
    void TearDown() override
    {
        m_parent.DestroyWindow();
        PumpUntilIdle();
    }
    // Asks the console's parser, a second reader of the same grammar, whether it accepts the
    // string.
    static bool ConsoleReads(const CString& str)
    {
        ConsoleSchedule s;
        std::string error;
        return ConsoleSchedule::Parse((LPCTSTR)str, &s, &error);
    }

    CWnd m_parent;
    SchedWnd m_ctrl;
};

// Written exactly as SchedFormat writes: numbers in two digits, week days from SUN, month days
// rising. Otherwise the comparison for equality would fail on strings that are valid but spelled
// differently. Day 366 is there because 2024 is a leap year.
const char* const kStrings[] = {
    "/R=I",
    "/R=O/SD=24075/ST=10:00",
    "/R=O/SD=24075/ST=10:00/ED=24076",
    "/R=O/SD=24075/ST=10:00/ED=24076/ET=09:30/GMT",
    "/R=D/EV=02/SD=24366/ST=00:00",
    "/R=D/EV=99/SD=25001/ST=23:59/ED=25365/ET=23:59",
    "/R=H/EV=01:30/SD=24075/ST=10:00",
    "/R=H/EV=00:05/SD=24075/ST=10:00/GMT",
    "/R=W/DL= MON,FRI/SD=24075/ST=10:00",
    "/R=W/DL= SUN,MON,TUE,WED,THU,FRI,SAT/SD=24075/ST=08:15/ED=24200/GMT",
    "/R=M/DL= 1,15,31/SD=24075/ST=10:00",
    "/R=M/DL= 29/SD=24060/ST=06:00/ED=25060/ET=06:00",
};

TEST_F(SchedControlTest, StringsLoadedByMethod7ComeBackUnchangedFromMethod9)
{
    for (BOOL bReadOnly : {FALSE, TRUE})
    {
        // The same control is switched between the two modes, so the second pass also starts from
        // the last string of the first.
        m_ctrl.SetBool(TAVOSCHED_DISPID_READONLY, bReadOnly);
        for (const char* text : kStrings)
        {
            SCOPED_TRACE(std::string(text) + (bReadOnly ? " read-only" : " editable"));
            EXPECT_TRUE(m_ctrl.SetScheduleString(text));
            CString str;
            // Editable, the string is read back from the child windows.
            EXPECT_TRUE(m_ctrl.GetScheduleString(str));
            EXPECT_STREQ(text, str);
            EXPECT_TRUE(ConsoleReads(str));
        }
    }
}

TEST_F(SchedControlTest, MalformedStringsAreRefusedAndTheScheduleStays)
{
    ASSERT_TRUE(m_ctrl.SetScheduleString("/R=D/EV=03/SD=24075/ST=10:00"));
    // In turn: no text, an unknown repetition, a missing start time, zero days and an empty week
    // day list. After each one the schedule loaded above must still come back.
    for (const char* text : {"", "/R=X", "/R=O/SD=24075", "/R=D/EV=00/SD=24075/ST=10:00", "/R=W/DL= /SD=24075/ST=10:00"})
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(m_ctrl.SetScheduleString(text));
        CString str;
        EXPECT_TRUE(m_ctrl.GetScheduleString(str));
        EXPECT_STREQ("/R=D/EV=03/SD=24075/ST=10:00", str);
    }
}

// One running sequence: each stage goes on from the entries the one before left, so the order of
// the steps matters. The start date set in the first stage is still expected in the week day and
// month day strings.
TEST_F(SchedControlTest, EntriesBecomeTheScheduleString)
{
    ASSERT_TRUE(m_ctrl.SetScheduleString("/R=I"));
    m_ctrl.Click(TAVOSCHED_IDC_EVERY_TIME);
    EXPECT_TRUE(::IsWindowEnabled(m_ctrl.Child(TAVOSCHED_IDC_HOURS)));
    EXPECT_FALSE(::IsWindowEnabled(m_ctrl.Child(TAVOSCHED_IDC_DAYS)));
    m_ctrl.SetText(TAVOSCHED_IDC_HOURS, "2");
    m_ctrl.SetText(TAVOSCHED_IDC_MINUTES, "45");
    // 1 February is day 31 + 1 = 32, hence SD=25032 below; 31 December 2025 is day 365.
    m_ctrl.SetDate(TAVOSCHED_IDC_START_DATE, 2025, 2, 1);
    m_ctrl.SetDate(TAVOSCHED_IDC_START_TIME, 2025, 2, 1, 7, 5);
    m_ctrl.Click(TAVOSCHED_IDC_HAS_END_DATE);
    m_ctrl.SetDate(TAVOSCHED_IDC_END_DATE, 2025, 12, 31);
    m_ctrl.Click(TAVOSCHED_IDC_GMT);
    CString str;
    ASSERT_TRUE(m_ctrl.GetScheduleString(str));
    EXPECT_STREQ("/R=H/EV=02:45/SD=25032/ST=07:05/ED=25365/GMT", str);
    EXPECT_TRUE(ConsoleReads(str));

    m_ctrl.Click(TAVOSCHED_IDC_WEEK_DAYS);
    // Offsets count from Sunday, so 3 is WED and 6 is SAT. Loading "/R=I" left no week day ticked,
    // so these two are the whole list. The later clicks on the end date and GMT untick them again.
    m_ctrl.Click(TAVOSCHED_IDC_SUNDAY + 3);
    m_ctrl.Click(TAVOSCHED_IDC_SUNDAY + 6);
    m_ctrl.Click(TAVOSCHED_IDC_HAS_END_DATE);
    m_ctrl.Click(TAVOSCHED_IDC_GMT);
    ASSERT_TRUE(m_ctrl.GetScheduleString(str));
    EXPECT_STREQ("/R=W/DL= WED,SAT/SD=25032/ST=07:05", str);
    EXPECT_TRUE(ConsoleReads(str));

    m_ctrl.Click(TAVOSCHED_IDC_MONTH_DAYS);
    // Blanks separate as well as commas, and the days are written in rising order whatever order
    // they were typed in.
    m_ctrl.SetText(TAVOSCHED_IDC_MONTH_LIST, "28 3");
    ASSERT_TRUE(m_ctrl.GetScheduleString(str));
    EXPECT_STREQ("/R=M/DL= 3,28/SD=25032/ST=07:05", str);

    // The pickers still hold the start, yet an immediate schedule drops it from the string.
    m_ctrl.Click(TAVOSCHED_IDC_AT_ONCE);
    ASSERT_TRUE(m_ctrl.GetScheduleString(str));
    EXPECT_STREQ("/R=I", str);
}

TEST_F(SchedControlTest, EntriesThatMakeNoScheduleGiveFalse)
{
    // Each case loads a valid string and then spoils one entry. Day 75 of 2024 is 15 March, so an
    // end on 14 March is a day early, and an end time of 09:59 on the start day is a minute early.
    struct Case
    {
        const char* id;
        const char* loaded;
        void (*change)(SchedWnd&);
    } cases[] = {
        {"end-before-start", "/R=O/SD=24075/ST=10:00/ED=24076",
         [](SchedWnd& w) { w.SetDate(TAVOSCHED_IDC_END_DATE, 2024, 3, 14); }},
        {"end-time-before-start", "/R=O/SD=24075/ST=10:00/ED=24075/ET=11:00",
         [](SchedWnd& w) { w.SetDate(TAVOSCHED_IDC_END_TIME, 2024, 3, 15, 9, 59); }},
        {"no-week-day", "/R=W/DL= MON/SD=24075/ST=10:00", [](SchedWnd& w) { w.Click(TAVOSCHED_IDC_SUNDAY + 1); }},
        {"no-month-day", "/R=M/DL= 1/SD=24075/ST=10:00", [](SchedWnd& w) { w.SetText(TAVOSCHED_IDC_MONTH_LIST, ""); }},
        {"bad-month-day", "/R=M/DL= 1/SD=24075/ST=10:00", [](SchedWnd& w) { w.SetText(TAVOSCHED_IDC_MONTH_LIST, "1,40"); }},
        {"zero-days", "/R=D/EV=02/SD=24075/ST=10:00", [](SchedWnd& w) { w.SetText(TAVOSCHED_IDC_DAYS, "0"); }},
        {"empty-hours", "/R=H/EV=01:00/SD=24075/ST=10:00", [](SchedWnd& w) { w.SetText(TAVOSCHED_IDC_HOURS, ""); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // From the second case on, this also shows that a control holding bad entries accepts a
        // new string and overwrites them.
        ASSERT_TRUE(m_ctrl.SetScheduleString(c.loaded));
        c.change(m_ctrl);
        CString str = "untouched";
        EXPECT_FALSE(m_ctrl.GetScheduleString(str));
        EXPECT_STREQ("", str) << "the out text is emptied";
    }
}

TEST_F(SchedControlTest, ReadOnlyControlShowsAndIgnoresInput)
{
    const char* text = "/R=D/EV=03/SD=24075/ST=10:00/ED=24100";
    // Read-only is set while the option flag is on and must still hold after the flag is off
    // again.
    m_ctrl.SetBool(TAVOSCHED_DISPID_OPTIONFLAG, TRUE);
    m_ctrl.SetBool(TAVOSCHED_DISPID_READONLY, TRUE);
    m_ctrl.SetBool(TAVOSCHED_DISPID_OPTIONFLAG, FALSE);
    EXPECT_TRUE(m_ctrl.GetBool(TAVOSCHED_DISPID_READONLY));
    EXPECT_FALSE(m_ctrl.GetBool(TAVOSCHED_DISPID_OPTIONFLAG));
    // Read-only bars the user's input, not the host's: a string is still accepted and shown.
    ASSERT_TRUE(m_ctrl.SetScheduleString(text));
    EXPECT_EQ(BST_CHECKED, ::SendMessage(m_ctrl.Child(TAVOSCHED_IDC_EVERY_DAYS), BM_GETCHECK, 0, 0));
    for (int nID : {TAVOSCHED_IDC_AT_ONCE, TAVOSCHED_IDC_DAYS, TAVOSCHED_IDC_START_DATE, TAVOSCHED_IDC_GMT})
        EXPECT_FALSE(::IsWindowEnabled(m_ctrl.Child(nID))) << nID;

    // The messages go straight to the child windows, so they arrive although the windows are
    // greyed. The control has to put its own schedule back.
    m_ctrl.Click(TAVOSCHED_IDC_AT_ONCE);
    m_ctrl.SetText(TAVOSCHED_IDC_DAYS, "9");
    m_ctrl.Click(TAVOSCHED_IDC_GMT);
    m_ctrl.SetDate(TAVOSCHED_IDC_START_DATE, 2030, 1, 1);
    PumpUntilIdle();
    EXPECT_EQ(BST_CHECKED, ::SendMessage(m_ctrl.Child(TAVOSCHED_IDC_EVERY_DAYS), BM_GETCHECK, 0, 0))
        << "the shown schedule stays";
    CString str;
    ASSERT_TRUE(m_ctrl.GetScheduleString(str));
    EXPECT_STREQ(text, str);

    // Editable again, the same windows take input.
    m_ctrl.SetBool(TAVOSCHED_DISPID_READONLY, FALSE);
    EXPECT_TRUE(::IsWindowEnabled(m_ctrl.Child(TAVOSCHED_IDC_DAYS)));
    // One digit typed comes back as two, EV=09, with the rest of the loaded schedule unchanged.
    m_ctrl.SetText(TAVOSCHED_IDC_DAYS, "9");
    ASSERT_TRUE(m_ctrl.GetScheduleString(str));
    EXPECT_STREQ("/R=D/EV=09/SD=24075/ST=10:00/ED=24100", str);
}

TEST_F(SchedControlTest, NlsLanguageAndPersistedState)
{
    m_ctrl.SetProperty(TAVOSCHED_DISPID_NLSLANGUAGE, VT_BSTR, "Testish_Land.1252");
    CString strNls;
    m_ctrl.GetProperty(TAVOSCHED_DISPID_NLSLANGUAGE, VT_BSTR, &strNls);
    EXPECT_STREQ("Testish_Land.1252", strNls);

    // A state in the control's layout: banner and default language.
    IPersistStreamInit* pPersist = NULL;
    ASSERT_TRUE(SUCCEEDED(m_ctrl.GetControlUnknown()->QueryInterface(IID_IPersistStreamInit, (void**)&pPersist)));
    const BYTE state[] = {'Q', 'S', 'C', 'H', 1, 0, 0x10, 0x27, 0, 0, 0x70, 0x17, 0, 0, 6, 0, 'B', 'a', 'n', 'n',
                          'e', 'r', 2, 0, 'x', 'y'};
    IStream* pStream = NULL;
    // TRUE lets the stream own its memory, which goes with the last Release.
    ASSERT_TRUE(SUCCEEDED(::CreateStreamOnHGlobal(NULL, TRUE, &pStream)));
    pStream->Write(state, sizeof state, NULL);
    LARGE_INTEGER zero = {};
    // Writing leaves the position at the end, and Load reads from the current position, so the
    // stream is wound back first.
    pStream->Seek(zero, STREAM_SEEK_SET, NULL);
    // Loading must reach the banner's window, which already exists, and replace the language set
    // through the property above.
    EXPECT_EQ(S_OK, pPersist->Load(pStream));
    char szBanner[32] = "";
    ::GetWindowTextA(m_ctrl.Child(TAVOSCHED_IDC_BANNER), szBanner, sizeof szBanner);
    EXPECT_STREQ("Banner", szBanner);
    m_ctrl.GetProperty(TAVOSCHED_DISPID_NLSLANGUAGE, VT_BSTR, &strNls);
    EXPECT_STREQ("xy", strNls);
    // Another layout is refused.
    pStream->Seek(zero, STREAM_SEEK_SET, NULL);
    // Overwrites the first four bytes and leaves the rest as it was, so the refusal rests on the
    // beginning of the state alone.
    pStream->Write("QSCX", 4, NULL);
    pStream->Seek(zero, STREAM_SEEK_SET, NULL);
    EXPECT_TRUE(FAILED(pPersist->Load(pStream)));
    pStream->Release();
    pPersist->Release();
}

}  // namespace

int main(int argc, char** argv)
{
    // The order counts: the framework and its application first, then OLE, then the container
    // support that CreateControl in the fixture depends on.
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    AfxOleInit();
    AfxEnableControlContainer();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
