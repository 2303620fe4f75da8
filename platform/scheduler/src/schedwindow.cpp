// The scheduler control's window: its child windows, which show the held
// schedule and take the user's entries (schedcontrol.h, invariant 2).
//
// Layout (pixels, from the top left of the control's client area): the
// banner on top; the repetition's radio buttons on the left; on the right
// the repetition's own entries (days, hours and minutes, week days, days
// of the month); below them the start, the optional end and the time zone.
#include "schedcontrol.h"

#include <commctrl.h>
#include <stdio.h>

#include "tavosched.h"

namespace {

// Builds the control's window and its child windows, and carries the schedule between them and a
// SchedSpec. CreateControlWindow registers the class, makes the children and calls ShowSpec, which
// writes m_spec into them; ReadSpec goes the other way and builds a spec from what the children
// hold. UpdateEnabling greys the entries that the chosen repetition or the read-only state rules
// out. WndProc finds the control object through the window's user data and passes notifications
// on, and m_bShowing tells changes made by ShowSpec from those of the user. SetModule has to run
// before the first window is created.
const char kWindowClass[] = "TavoSchedulerControl";
const char kTimeFormat[] = "HH:mm";
const char kDateFormat[] = "yyyy-MM-dd";

// Same order as SchedSpec::Repetition: ShowSpec and UpdateEnabling compare the index with the
// enum, and ReadSpec casts it to the enum. kRepetitionTexts runs by the same index, so the three
// must change together.
const int kRepetitionIds[] = {TAVOSCHED_IDC_AT_ONCE,    TAVOSCHED_IDC_ONCE,      TAVOSCHED_IDC_EVERY_DAYS,
                              TAVOSCHED_IDC_EVERY_TIME, TAVOSCHED_IDC_WEEK_DAYS, TAVOSCHED_IDC_MONTH_DAYS};
const char* const kRepetitionTexts[] = {"At once", "Once", "Every n days", "Every hours and minutes",
                                        "On days of the week", "On days of the month"};
const char* const kWeekDayTexts[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

HINSTANCE g_hInstance = nullptr;

// Calendar date of day `yday` of `year` (with hours and minutes).
const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Takes whole months off the day number until the rest fits into the current one. Day 75 of 2024:
// less 31 for January is 44, less 29 for February is 15, which fits March, so the date is 15
// March. YdayOf is the inverse.
SYSTEMTIME DateOf(int year, int yday, int minutes)
{
    SYSTEMTIME st = {};
    st.wYear = (WORD)year;
    int d = yday;
    int m = 0;
    for (; m < 12; ++m) {
        // February (index 1) gets its 29th day when the year has 366.
        int n = kMonthDays[m] + (m == 1 && SchedDaysInYear(year) == 366 ? 1 : 0);
        if (d <= n)
            break;
        d -= n;
    }
    st.wMonth = (WORD)(m + 1);
    st.wDay = (WORD)d;
    st.wHour = (WORD)(minutes / 60);
    st.wMinute = (WORD)(minutes % 60);
    // The pickers want the day of the week too.
    FILETIME ft;
    // SystemTimeToFileTime ignores wDayOfWeek, and the conversion back works it out from the date,
    // so the round trip fills the field in.
    if (SystemTimeToFileTime(&st, &ft))
        FileTimeToSystemTime(&ft, &st);
    return st;
}

// Adds the lengths of the months before the date's own to its day: 15 March 2024 gives 15 + 31 +
// 29 = 75. In the loop m counts from 1, so February is 2 here but 1 in DateOf.
int YdayOf(const SYSTEMTIME& st)
{
    int yday = st.wDay;
    for (int m = 1; m < st.wMonth && m <= 12; ++m)
        yday += kMonthDays[m - 1] + (m == 2 && SchedDaysInYear(st.wYear) == 366 ? 1 : 0);
    return yday;
}

void SetPicker(HWND hPicker, int year, int yday, int minutes)
{
    SYSTEMTIME st = DateOf(year, yday, minutes);
    SendMessageA(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
}

// GDT_VALID is 0, so the result has to be compared with it; taken as a truth value it would read
// the wrong way round.
bool GetPicker(HWND hPicker, SYSTEMTIME* st)
{
    return SendMessageA(hPicker, DTM_GETSYSTEMTIME, 0, (LPARAM)st) == GDT_VALID;
}

// Accepts the text only if the number reaches its end: %n stores how many characters were used, so
// "12x" leaves used at 2 with 'x' still there and fails. An empty field fails too, and *value then
// keeps what it had. The range is not looked at here, so "0" is read as a number.
bool ReadNumber(HWND hWnd, int nID, int* value)
{
    char text[16] = "";
    GetDlgItemTextA(hWnd, nID, text, sizeof text);
    int n = 0, used = 0;
    if (text[0] == '\0' || sscanf(text, "%d%n", &n, &used) != 1 || text[used] != '\0')
        return false;
    *value = n;
    return true;
}

bool Checked(HWND hWnd, int nID)
{
    return IsDlgButtonChecked(hWnd, nID) == BST_CHECKED;
}

}  // namespace

// The handle goes into the window class, which is registered a single time, and into each window
// created here; a call after the first CreateControlWindow would no longer reach the class.
void SchedControl::SetModule(HINSTANCE hInstance)
{
    g_hInstance = hInstance;
}

// The window class and the pickers' class, once per process (not from
// DllMain: the loader's lock is held there).
static void RegisterWindowClass()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    // ICC_DATE_CLASSES registers the date and time picker class that CreateChildren uses for the
    // start and end entries.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SchedControl::WndProc;
    wc.hInstance = g_hInstance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour stands in for a brush when 1 is added to its index.
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
}

// The order matters: the children need m_hWnd as parent and m_hFont for their text, and ShowSpec
// needs the children. The `this` passed as creation parameter is what WndProc stores at
// WM_NCCREATE.
BOOL SchedControl::CreateControlWindow(HWND hWndParent, const RECT& rc)
{
    RegisterWindowClass();
    HFONT hFont = (HFONT)SendMessageA(hWndParent, WM_GETFONT, 0, 0);
    // A parent that has set no font answers WM_GETFONT with null; the stock dialog font is used
    // then.
    m_hFont = hFont != nullptr ? hFont : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    // A control parent, so that the dialog's keyboard moves into the children.
    m_hWnd = CreateWindowExA(WS_EX_CONTROLPARENT, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc.left, rc.top,
                             rc.right - rc.left, rc.bottom - rc.top, hWndParent, nullptr, g_hInstance, this);
    if (m_hWnd == nullptr)
        return FALSE;
    CreateChildren();
    ShowSpec();
    if (m_bOptionFlag)
        SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    return TRUE;
}

void SchedControl::CreateChildren()
{
    // For a child window the menu argument carries its id. Labels and frames that are not looked
    // up later get -1. The handle is returned so that the pickers can be given their format.
    auto child = [&](DWORD exStyle, const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy,
                     int id) {
        HWND h = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_hWnd,
                                 (HMENU)(INT_PTR)id, g_hInstance, nullptr);
        SendMessageA(h, WM_SETFONT, (WPARAM)m_hFont, FALSE);
        return h;
    };
    const int kLine = 22;
    child(0, "STATIC", m_strBanner.c_str(), SS_LEFT, 6, 4, 420, 16, TAVOSCHED_IDC_BANNER);

    // The creation order of the children is also their tab order, so moving a block here changes
    // how the keyboard walks through the control.
    child(0, "BUTTON", "Repeat", BS_GROUPBOX, 4, 22, 196, 168, -1);
    for (int i = 0; i < 6; ++i)
        child(0, "BUTTON", kRepetitionTexts[i], BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), 12,
              40 + i * kLine, 180, 18, kRepetitionIds[i]);

    // WS_GROUP here closes the group that the first radio button opened, so the automatic radio
    // buttons clear one another and nothing beyond them.
    child(0, "BUTTON", "Repetition", BS_GROUPBOX | WS_GROUP, 206, 22, 226, 148 + 20, -1);
    child(0, "STATIC", "Every", SS_LEFT, 214, 43, 40, 16, -1);
    child(WS_EX_CLIENTEDGE, "EDIT", "", ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, 256, 40, 36, 20,
          TAVOSCHED_IDC_DAYS);
    child(0, "STATIC", "days", SS_LEFT, 298, 43, 60, 16, -1);
    child(0, "STATIC", "Every", SS_LEFT, 214, 69, 40, 16, -1);
    child(WS_EX_CLIENTEDGE, "EDIT", "", ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, 256, 66, 36, 20,
          TAVOSCHED_IDC_HOURS);
    child(0, "STATIC", ":", SS_CENTER, 292, 69, 10, 16, -1);
    child(WS_EX_CLIENTEDGE, "EDIT", "", ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, 302, 66, 36, 20,
          TAVOSCHED_IDC_MINUTES);
    child(0, "STATIC", "hours : minutes", SS_LEFT, 344, 69, 86, 16, -1);
    // The week days in two rows: Sunday to Wednesday, Thursday to Saturday.
    for (int i = 0; i < 7; ++i)
        child(0, "BUTTON", kWeekDayTexts[i], BS_AUTOCHECKBOX | WS_TABSTOP, 214 + (i % 4) * 54, 92 + (i / 4) * 20, 52,
              18, TAVOSCHED_IDC_SUNDAY + i);
    child(0, "STATIC", "Days of the month:", SS_LEFT, 214, 145, 100, 16, -1);
    child(WS_EX_CLIENTEDGE, "EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, 316, 142, 110, 20, TAVOSCHED_IDC_MONTH_LIST);

    child(0, "STATIC", "Start:", SS_LEFT, 8, 201, 70, 16, -1);
    HWND h = child(0, DATETIMEPICK_CLASSA, "", DTS_SHORTDATEFORMAT | WS_TABSTOP, 80, 198, 110, 22,
                   TAVOSCHED_IDC_START_DATE);
    // The fixed format replaces the one of the user's locale that the picker's style would give.
    SendMessageA(h, DTM_SETFORMATA, 0, (LPARAM)kDateFormat);
    h = child(0, DATETIMEPICK_CLASSA, "", DTS_TIMEFORMAT | DTS_UPDOWN | WS_TABSTOP, 196, 198, 80, 22,
              TAVOSCHED_IDC_START_TIME);
    SendMessageA(h, DTM_SETFORMATA, 0, (LPARAM)kTimeFormat);

    child(0, "BUTTON", "End date:", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 226, 70, 18, TAVOSCHED_IDC_HAS_END_DATE);
    h = child(0, DATETIMEPICK_CLASSA, "", DTS_SHORTDATEFORMAT | WS_TABSTOP, 80, 224, 110, 22, TAVOSCHED_IDC_END_DATE);
    SendMessageA(h, DTM_SETFORMATA, 0, (LPARAM)kDateFormat);
    child(0, "BUTTON", "End time:", BS_AUTOCHECKBOX | WS_TABSTOP, 282, 226, 70, 18, TAVOSCHED_IDC_HAS_END_TIME);
    h = child(0, DATETIMEPICK_CLASSA, "", DTS_TIMEFORMAT | DTS_UPDOWN | WS_TABSTOP, 352, 224, 80, 22,
              TAVOSCHED_IDC_END_TIME);
    SendMessageA(h, DTM_SETFORMATA, 0, (LPARAM)kTimeFormat);

    child(0, "BUTTON", "Greenwich Mean Time", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 252, 200, 18, TAVOSCHED_IDC_GMT);
}

// Overwrites all entries with m_spec, so anything typed but not yet read by ReadSpec is lost.
// Without a window it does nothing; CreateControlWindow calls it again once there is one.
void SchedControl::ShowSpec()
{
    if (m_hWnd == nullptr)
        return;
    // Setting an edit's text sends EN_CHANGE to OnCommand. In a read-only control that would call
    // ShowSpec again, and so on without end, if this flag did not stop it.
    m_bShowing = true;
    const SchedSpec& s = m_spec;
    for (int i = 0; i < 6; ++i)
        CheckDlgButton(m_hWnd, kRepetitionIds[i], i == (int)s.repetition ? BST_CHECKED : BST_UNCHECKED);
    char text[32];
    snprintf(text, sizeof text, "%d", s.everyDays);
    SetDlgItemTextA(m_hWnd, TAVOSCHED_IDC_DAYS, text);
    snprintf(text, sizeof text, "%02d", s.everyHours);
    SetDlgItemTextA(m_hWnd, TAVOSCHED_IDC_HOURS, text);
    snprintf(text, sizeof text, "%02d", s.everyMinutes);
    SetDlgItemTextA(m_hWnd, TAVOSCHED_IDC_MINUTES, text);
    // Bit i of weekDays belongs to the check box with id TAVOSCHED_IDC_SUNDAY + i, so the seven
    // ids must stay consecutive from Sunday to Saturday.
    for (int i = 0; i < 7; ++i)
        CheckDlgButton(m_hWnd, TAVOSCHED_IDC_SUNDAY + i, (s.weekDays & (1u << i)) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(m_hWnd, TAVOSCHED_IDC_MONTH_LIST, SchedFormatMonthDays(s.monthDays).c_str());
    SetPicker(GetDlgItem(m_hWnd, TAVOSCHED_IDC_START_DATE), s.startYear, s.startYday, 0);
    SetPicker(GetDlgItem(m_hWnd, TAVOSCHED_IDC_START_TIME), s.startYear, s.startYday, s.startMinutes);
    CheckDlgButton(m_hWnd, TAVOSCHED_IDC_HAS_END_DATE, s.hasEnd ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, TAVOSCHED_IDC_HAS_END_TIME, s.hasEnd && s.hasEndTime ? BST_CHECKED : BST_UNCHECKED);
    // Without an end the end pickers are set to the start date, so a user who ticks "End date"
    // begins there and not at the spec's default of 2000.
    int endYear = s.hasEnd ? s.endYear : s.startYear;
    int endYday = s.hasEnd ? s.endYday : s.startYday;
    SetPicker(GetDlgItem(m_hWnd, TAVOSCHED_IDC_END_DATE), endYear, endYday, 0);
    SetPicker(GetDlgItem(m_hWnd, TAVOSCHED_IDC_END_TIME), endYear, endYday, s.hasEndTime ? s.endMinutes : 0);
    CheckDlgButton(m_hWnd, TAVOSCHED_IDC_GMT, s.gmt ? BST_CHECKED : BST_UNCHECKED);
    m_bShowing = false;
    // Comes last because it reads the button states set above, and setting them from code sends no
    // BN_CLICKED that would bring it about.
    UpdateEnabling();
}

// Works from the buttons as they stand in the window, not from m_spec, so it follows clicks that
// have not been read into a spec.
void SchedControl::UpdateEnabling()
{
    // If no radio button is checked this stays at kImmediate, which leaves the dates, times and
    // repetition entries greyed.
    int rep = 0;
    for (int i = 0; i < 6; ++i)
        if (Checked(m_hWnd, kRepetitionIds[i]))
            rep = i;
    const bool edit = !m_bReadOnly;
    const bool timed = edit && rep != SchedSpec::kImmediate;
    auto enable = [&](int id, bool on) { EnableWindow(GetDlgItem(m_hWnd, id), on ? TRUE : FALSE); };
    for (int id : kRepetitionIds)
        enable(id, edit);
    enable(TAVOSCHED_IDC_DAYS, edit && rep == SchedSpec::kEveryDays);
    enable(TAVOSCHED_IDC_HOURS, edit && rep == SchedSpec::kEveryInterval);
    enable(TAVOSCHED_IDC_MINUTES, edit && rep == SchedSpec::kEveryInterval);
    for (int i = 0; i < 7; ++i)
        enable(TAVOSCHED_IDC_SUNDAY + i, edit && rep == SchedSpec::kWeekDays);
    enable(TAVOSCHED_IDC_MONTH_LIST, edit && rep == SchedSpec::kMonthDays);
    enable(TAVOSCHED_IDC_START_DATE, timed);
    enable(TAVOSCHED_IDC_START_TIME, timed);
    enable(TAVOSCHED_IDC_HAS_END_DATE, timed);
    // The conditions build on each other: the end date needs a timed repetition and its box
    // ticked, and the end time needs the end date and its own box.
    const bool end = timed && Checked(m_hWnd, TAVOSCHED_IDC_HAS_END_DATE);
    enable(TAVOSCHED_IDC_END_DATE, end);
    enable(TAVOSCHED_IDC_HAS_END_TIME, end);
    enable(TAVOSCHED_IDC_END_TIME, end && Checked(m_hWnd, TAVOSCHED_IDC_HAS_END_TIME));
    enable(TAVOSCHED_IDC_GMT, timed);
}

// Collects the entries in a local spec and copies it out at the end, so *spec keeps its value on
// false. It fails on entries that cannot be read; numbers out of range or an end before the start
// are for SchedCheck to find.
bool SchedControl::ReadSpec(SchedSpec* spec)
{
    SchedSpec s;
    int rep = -1;
    for (int i = 0; i < 6; ++i)
        if (Checked(m_hWnd, kRepetitionIds[i]))
            rep = i;
    if (rep < 0)
        return false;
    s.repetition = (SchedSpec::Repetition)rep;
    // An immediate schedule has no times, so the other fields keep their defaults and whatever the
    // greyed entries hold is ignored.
    if (s.repetition == SchedSpec::kImmediate) {
        *spec = s;
        return true;
    }
    // Reads the entries of the chosen repetition alone, so an empty or bad number left in a greyed
    // field does not make the read fail.
    switch (s.repetition) {
    case SchedSpec::kEveryDays:
        if (!ReadNumber(m_hWnd, TAVOSCHED_IDC_DAYS, &s.everyDays))
            return false;
        break;
    case SchedSpec::kEveryInterval:
        if (!ReadNumber(m_hWnd, TAVOSCHED_IDC_HOURS, &s.everyHours) ||
            !ReadNumber(m_hWnd, TAVOSCHED_IDC_MINUTES, &s.everyMinutes))
            return false;
        break;
    case SchedSpec::kWeekDays:
        // No box ticked leaves weekDays at 0 and is not refused here; SchedCheck wants at least
        // one day.
        for (int i = 0; i < 7; ++i)
            if (Checked(m_hWnd, TAVOSCHED_IDC_SUNDAY + i))
                s.weekDays |= 1u << i;
        break;
    case SchedSpec::kMonthDays: {
        // The full list "1,2,...,31" takes 83 characters (53 digits and 30 commas), so it fits
        // with room for blanks.
        char list[128] = "";
        GetDlgItemTextA(m_hWnd, TAVOSCHED_IDC_MONTH_LIST, list, sizeof list);
        if (!SchedParseMonthDays(list, &s.monthDays))
            return false;
        break;
    }
    default:
        break;
    }
    SYSTEMTIME date, time;
    if (!GetPicker(GetDlgItem(m_hWnd, TAVOSCHED_IDC_START_DATE), &date) ||
        !GetPicker(GetDlgItem(m_hWnd, TAVOSCHED_IDC_START_TIME), &time))
        return false;
    s.startYear = date.wYear;
    s.startYday = YdayOf(date);
    // The date part of the time picker is not used. 07:05 gives 7 * 60 + 5 = 425.
    s.startMinutes = time.wHour * 60 + time.wMinute;
    s.hasEnd = Checked(m_hWnd, TAVOSCHED_IDC_HAS_END_DATE);
    if (s.hasEnd) {
        if (!GetPicker(GetDlgItem(m_hWnd, TAVOSCHED_IDC_END_DATE), &date))
            return false;
        s.endYear = date.wYear;
        s.endYday = YdayOf(date);
        s.hasEndTime = Checked(m_hWnd, TAVOSCHED_IDC_HAS_END_TIME);
        // Read inside the end date's branch: an end time box that is still ticked while "End date"
        // is off has no effect.
        if (s.hasEndTime) {
            if (!GetPicker(GetDlgItem(m_hWnd, TAVOSCHED_IDC_END_TIME), &time))
                return false;
            s.endMinutes = time.wHour * 60 + time.wMinute;
        }
    }
    s.gmt = Checked(m_hWnd, TAVOSCHED_IDC_GMT);
    *spec = s;
    return true;
}

// Does not copy entries into m_spec: while the control is editable they stay in the child windows
// until ReadSpec fetches them. A click may change which entries apply, so the enabling is worked
// out again; typed text cannot.
LRESULT SchedControl::OnCommand(WORD, WORD nCode)
{
    if (m_bShowing)
        return 0;
    if (m_bReadOnly) {
        // Nothing the user does changes a read-only control.
        if (nCode == BN_CLICKED || nCode == EN_CHANGE)
            ShowSpec();
        return 0;
    }
    if (nCode == BN_CLICKED)
        UpdateEnabling();
    return 0;
}

LRESULT CALLBACK SchedControl::WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_NCCREATE has stored the pointer, hence the checks before each use.
    SchedControl* self = (SchedControl*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
    switch (nMsg) {
    case WM_NCCREATE: {
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR)cs->lpCreateParams);
        // Goes on to DefWindowProcA, whose result lets the creation proceed; returning 0 from here
        // would cancel it.
        break;
    }
    case WM_COMMAND:
        // lParam is the handle of the child that sent the command; menus and accelerators send 0.
        if (self != nullptr && lParam != 0)
            return self->OnCommand(LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_NOTIFY:
        // The pickers report through WM_NOTIFY and not WM_COMMAND, so this is their counterpart to
        // the read-only branch of OnCommand. In an editable control a new date changes no enabling
        // and needs no action.
        if (self != nullptr && self->m_bReadOnly && !self->m_bShowing &&
            ((const NMHDR*)lParam)->code == DTN_DATETIMECHANGE)
            self->ShowSpec();
        return 0;
    case WM_NCDESTROY:
        // Destroyed with its parent, or by deactivation: the window is gone.
        if (self != nullptr && self->m_hWnd == hWnd)
            self->m_hWnd = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
}
