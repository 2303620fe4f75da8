// CTime and CTimeSpan: calendar fields, arithmetic, and formatting whose
// names stay English whatever the C locale.
#include "qelgtest.h"
#include "fxcore.h"

#include <locale.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// POSIX leaves the declaration of this variable to the program. It is handed to the child so that
// the child runs with the same environment, PATH included.
extern char** environ;

namespace {

// Runs a program with its argument vector and answers its exit status
// (-1 when it could not start).
int RunProgram(const char* const argv[])
{
    pid_t pid;
    // The vector must end with a null pointer. The program is looked up in PATH, and the cast only
    // satisfies the signature, as the strings are not modified.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal has no exit status, so it answers -1 like one that never started.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Makes LC_TIME a German locale for the life of the object: an installed
// one when there is one, else one compiled into a private directory.
class GermanTimeLocale
{
public:
    GermanTimeLocale()
    {
        // setlocale answers null for a locale that is not installed. The first name that works
        // ends the search, with m_strDir still empty so that the destructor has nothing to remove.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE@euro", "de_DE"})
        {
            if (setlocale(LC_TIME, name) != nullptr)
            {
                m_bActive = true;
                return;
            }
        }
        // A writable array, because mkdtemp replaces the X characters in place.
        char dirTemplate[] = "/tmp/fxcore-locale-XXXXXX";
        if (mkdtemp(dirTemplate) == nullptr)
            return;
        // Stored before localedef runs, so that the destructor removes the directory even when
        // compiling the locale fails.
        m_strDir = dirTemplate;
        std::string target = m_strDir + "/de_DE.UTF-8";
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
        if (RunProgram(argv) != 0)
            return;
        // LOCPATH tells the C library where to look for locales, so it must be set before
        // setlocale is called.
        setenv("LOCPATH", m_strDir.c_str(), 1);
        m_bActive = setlocale(LC_TIME, "de_DE.UTF-8") != nullptr;
    }
    ~GermanTimeLocale()
    {
        // LC_TIME belongs to the whole process; later tests must not run with German names. The
        // locale is left before its files are deleted.
        setlocale(LC_TIME, "C");
        if (!m_strDir.empty())
        {
            unsetenv("LOCPATH");
            const char* argv[] = {"rm", "-rf", m_strDir.c_str(), nullptr};
            RunProgram(argv);
        }
    }
    bool IsActive() const { return m_bActive; }

private:
    bool m_bActive = false;
    std::string m_strDir;
};

}  // namespace

TEST(CTime, FieldsAndArithmetic)
{
    CTime t(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(2024, t.GetYear());
    EXPECT_EQ(3, t.GetMonth());
    EXPECT_EQ(5, t.GetDay());
    EXPECT_EQ(14, t.GetHour());
    EXPECT_EQ(7, t.GetMinute());
    EXPECT_EQ(9, t.GetSecond());
    EXPECT_EQ(3, t.GetDayOfWeek());  // a Tuesday; Sunday is 1

    // Days, hours, minutes, seconds: 86400 + 7200 + 180 + 4 = 93784 seconds. GetTotalHours counts
    // the day in (24 + 2 = 26), while GetHours gives the 2 left over after whole days.
    CTime later = t + CTimeSpan(1, 2, 3, 4);
    CTimeSpan span = later - t;
    EXPECT_EQ(1, span.GetDays());
    EXPECT_EQ(26, span.GetTotalHours());
    EXPECT_EQ(2, span.GetHours());
    EXPECT_EQ(3, span.GetMinutes());
    EXPECT_EQ(4, span.GetSeconds());
    EXPECT_EQ(93784, span.GetTotalSeconds());
    EXPECT_TRUE(t < later && later > t && t != later);
    EXPECT_EQ(t, later - span);

    // The epoch as a FILETIME (UTC).
    FILETIME ft;
    // FILETIME counts steps of 100 nanoseconds from 1601, and 11644473600 seconds lie between then
    // and 1970. The product needs 64 bits and is then split into the two DWORD halves.
    ULONGLONG ticks = 11644473600ULL * 10000000ULL;
    ft.dwLowDateTime = (DWORD)ticks;
    ft.dwHighDateTime = (DWORD)(ticks >> 32);
    EXPECT_EQ(0, CTime(ft).GetTime());

    CTime now = CTime::GetCurrentTime();
    // The clock is not under the test's control, so only a lower bound can be checked.
    EXPECT_GE(now.GetYear(), 2024);
}

TEST(CTime, FormatGivesTheTimeTextsOfTheRunRecords)
{
    struct Case
    {
        const char* id;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"run-time-text", "%d-%b-%Y %I.%M.%S", "05-Mar-2024 02.07.09"},
        {"names", "%a %A %B %h", "Tue Tuesday March Mar"},
        {"am-pm", "%p", "PM"},
        {"percent", "100%% %b", "100% Mar"},
        {"empty", "", ""},
    };
    CTime t(2024, 3, 5, 14, 7, 9);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(c.expected, (LPCSTR)t.Format(c.format));
    }
    // Formatted as GMT because the local time of the epoch depends on the time zone of the
    // machine.
    EXPECT_STREQ("01-Jan-1970 00.00.00", (LPCSTR)CTime(0).FormatGmt("%d-%b-%Y %H.%M.%S"));
}

TEST(CTime, MonthNamesStayEnglishUnderAGermanLocale)
{
    // A local object, so its destructor restores the locale also when the test leaves early
    // through a skip or a failed ASSERT.
    GermanTimeLocale german;
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale installed and localedef could not make one";

    // The locale really is German for the C library.
    struct tm atm = {};
    // struct tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
    atm.tm_year = 124;
    atm.tm_mon = 2;
    atm.tm_mday = 5;
    char buf[32];
    strftime(buf, sizeof buf, "%b", &atm);
    // If the C library still wrote "Mar", the checks below would pass without proving anything, so
    // the test stops here.
    ASSERT_STRNE("Mar", buf);

    CTime t(2024, 3, 5, 9, 7, 9);
    EXPECT_STREQ("05-Mar-2024 09.07.09", (LPCSTR)t.Format("%d-%b-%Y %I.%M.%S"));
    EXPECT_STREQ("Tuesday, 5 March, AM", (LPCSTR)t.Format("%A, %-d %B, %p"));
    for (int month = 1; month <= 12; ++month)
    {
        static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // The 15th at noon lies well inside the month, so no time zone shift can change the month
        // name.
        EXPECT_STREQ(names[month - 1], (LPCSTR)CTime(2023, month, 15, 12, 0, 0).Format("%b"));
    }
}
