// Console schedule strings: what is read from them, what is refused, and
// the times at which a job of each repetition runs, ends and skips.
#include "qelgtest.h"
#include "consoleschedule.h"

#include <time.h>

namespace {

// "YYYY-MM-DD HH:MM" in Greenwich Mean Time.
time_t Gmt(const char* text)
{
    // sscanf fills only date, hour and minute, so the zeroed struct is what keeps the seconds at 0
    // and each time on a whole minute.
    struct tm t = {};
    sscanf(text, "%d-%d-%d %d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min);
    // struct tm counts years from 1900 and months from 0: "2024-03" becomes 124 and 2.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // timegm, unlike mktime, ignores the time zone of the machine, so the expected times are the
    // same wherever the test runs.
    return timegm(&t);
}

// Turns a time back into the form Gmt reads, so that a failed comparison shows two dates. Seconds
// are dropped: 10:00:30 would also read as 10:00.
std::string GmtText(time_t t)
{
    struct tm parts;
    gmtime_r(&t, &parts);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

TEST(ConsoleSchedule, RefusesWhatIsNoSchedule)
{
    // SD is two digits of the year and three of the day in it. 23366 is refused because 2023 had
    // 365 days, 24000 because days count from 1, 24400 because no year is that long. In the last
    // entry the end lies after the start, and what differs from an accepted time is the one-digit
    // hour.
    const char* bad[] = {
        "",
        "/R=X/SD=24075/ST=10:00",
        "/R=O",
        "/R=O/SD=24075",
        "/R=O/ST=10:00",
        "/R=O/SD=24400/ST=10:00",
        "/R=O/SD=23366/ST=10:00",
        "/R=O/SD=24000/ST=10:00",
        "/R=O/SD=24075/ST=24:00",
        "/R=O/SD=24075/ST=10-00",
        "/R=O/SD=2407",
        "/R=D/EV=00/SD=24075/ST=10:00",
        "/R=D/EV=x1/SD=24075/ST=10:00",
        "/R=H/EV=00:00/SD=24075/ST=10:00",
        "/R=H/EV=01-3/SD=24075/ST=10:00",
        "/R=W/DL= FUN/SD=24075/ST=10:00",
        "/R=W/DL= /SD=24075/ST=10:00",
        "/R=M/DL= 0,32/SD=24075/ST=10:00",
        "/R=M/SD=24075/ST=10:00",
        "/R=O/SD=24075/ST=10:00/ED=2407x",
        "/R=O/SD=24075/ST=10:00/ED=24076/ET=9:00",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ConsoleSchedule s;
        std::string error;
        EXPECT_FALSE(ConsoleSchedule::Parse(text, &s, &error));
        EXPECT_FALSE(error.empty());
    }
    ConsoleSchedule s;
    std::string error;
    EXPECT_TRUE(ConsoleSchedule::Parse("/R=I", &s, &error)) << error;
    EXPECT_EQ(ConsoleSchedule::kImmediate, s.GetRepetition());
    // Days of the month may be parted by a space as well as by a comma.
    EXPECT_TRUE(ConsoleSchedule::Parse("/R=M/DL= 1 15,31/SD=24075/ST=10:00", &s, &error)) << error;
}

// 2024 day 75 is Friday, 15 March.
struct RunCase {
    // Becomes part of the test's name, so it must be unique.
    const char* id;
    // Needs /GMT wherever it names a time, since the expected times are in GMT; "/R=I" runs at the
    // commit time and needs none.
    const char* schedule;
    const char* committed;
    const char* first;                    // "" : never runs
    std::vector<const char*> next;        // each after the previous run, not before it
};

class ConsoleScheduleRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(ConsoleScheduleRuns, RunsAtTheTimesItSays)
{
    const RunCase& c = GetParam();
    ConsoleSchedule s;
    std::string error;
    ASSERT_TRUE(ConsoleSchedule::Parse(c.schedule, &s, &error)) << error;
    time_t at = 0;
    bool runs = s.FirstRun(Gmt(c.committed), &at);
    ASSERT_EQ(std::string(c.first).size() > 0, runs);
    if (!runs)
        return;
    EXPECT_EQ(c.first, GmtText(at));
    for (const char* expected : c.next) {
        time_t next = 0;
        // The previous run is passed both as the time it was due and as the time it ended, so it
        // takes no time and no later run is missed.
        ASSERT_TRUE(s.NextRun(at, at, &next)) << "after " << GmtText(at);
        EXPECT_EQ(expected, GmtText(next));
        at = next;
    }
    time_t more = 0;
    if (!s.Repeats()) {
        EXPECT_FALSE(s.NextRun(at, at, &more)) << "one-off schedules run once";
    }
}

// Intervals count from the start, not from the commit: every two days from the 15th gives the
// 17th, though the commit was on the 16th. A run due at the very minute of the commit (10:30) or
// of the end (12:00) still takes place. Day 31 is passed over in April, so 1 May follows 1 April.
INSTANTIATE_TEST_SUITE_P(
    Repetitions, ConsoleScheduleRuns,
    ::testing::Values(
        RunCase{"immediate", "/R=I", "2024-03-15 09:00", "2024-03-15 09:00", {}},
        RunCase{"once-ahead", "/R=O/SD=24075/ST=10:00/GMT", "2024-03-15 09:00", "2024-03-15 10:00", {}},
        RunCase{"once-passed-runs-at-once", "/R=O/SD=24075/ST=10:00/GMT", "2024-03-15 11:00",
                "2024-03-15 11:00", {}},
        RunCase{"once-after-its-end", "/R=O/SD=24075/ST=10:00/ED=24074/GMT", "2024-03-15 09:00", "", {}},
        RunCase{"every-two-days", "/R=D/EV=02/SD=24075/ST=10:00/GMT", "2024-03-16 12:00",
                "2024-03-17 10:00", {"2024-03-19 10:00", "2024-03-21 10:00"}},
        RunCase{"every-1h30", "/R=H/EV=01:30/SD=24075/ST=10:00/GMT", "2024-03-15 09:00",
                "2024-03-15 10:00", {"2024-03-15 11:30", "2024-03-15 13:00"}},
        RunCase{"every-minute-from-now", "/R=H/EV=00:01/SD=24075/ST=10:00/GMT", "2024-03-15 10:30",
                "2024-03-15 10:30", {"2024-03-15 10:31"}},
        RunCase{"week-days", "/R=W/DL= MON,fri/SD=24075/ST=08:00/GMT", "2024-03-15 09:00",
                "2024-03-18 08:00", {"2024-03-22 08:00", "2024-03-25 08:00"}},
        RunCase{"month-days-skip-short-months", "/R=M/DL= 1,31/SD=24075/ST=06:00/GMT",
                "2024-03-15 00:00", "2024-03-31 06:00",
                {"2024-04-01 06:00", "2024-05-01 06:00", "2024-05-31 06:00"}},
        RunCase{"hourly-until-end-time", "/R=H/EV=01:00/SD=24075/ST=10:00/ED=24075/ET=12:00/GMT",
                "2024-03-15 09:00", "2024-03-15 10:00", {"2024-03-15 11:00", "2024-03-15 12:00"}},
        RunCase{"first-after-end", "/R=D/EV=01/SD=24075/ST=10:00/ED=24074/GMT", "2024-03-15 09:00",
                "", {}}),
    [](const ::testing::TestParamInfo<RunCase>& i) {
        // GoogleTest does not accept '-' in a test name.
        std::string s = i.param.id;
        for (char& ch : s)
            if (ch == '-')
                ch = '_';
        return s;
    });

TEST(ConsoleSchedule, EndsWhereItSaysAndSkipsMissedRuns)
{
    ConsoleSchedule s;
    std::string error;
    ASSERT_TRUE(ConsoleSchedule::Parse("/R=H/EV=01:00/SD=24075/ST=10:00/ED=24075/ET=12:00/GMT", &s, &error));
    time_t next = 0;
    // The next hourly run would be 13:00, past the end at 12:00.
    EXPECT_FALSE(s.NextRun(Gmt("2024-03-15 12:00"), Gmt("2024-03-15 12:00"), &next));
    EXPECT_TRUE(s.HasEnd());
    EXPECT_EQ("2024-03-15 12:00", GmtText(s.GetEnd()));

    // s is used again, so Parse has to replace the end of 12:00 left by the first schedule.
    ASSERT_TRUE(ConsoleSchedule::Parse("/R=H/EV=00:30/SD=24075/ST=10:00/ED=24075/GMT", &s, &error));
    EXPECT_EQ(Gmt("2024-03-16 00:00") - 1, s.GetEnd()) << "without an end time: the whole end day";
    // A run due at 10:00 that ended at 11:10: 10:30 and 11:00 are skipped.
    ASSERT_TRUE(s.NextRun(Gmt("2024-03-15 10:00"), Gmt("2024-03-15 11:10"), &next));
    // The runs keep to the half hours counted from 10:00; 30 minutes after the end of the late run
    // would be 11:40.
    EXPECT_EQ("2024-03-15 11:30", GmtText(next));
    ASSERT_TRUE(s.NextRun(Gmt("2024-03-15 23:00"), Gmt("2024-03-15 23:00"), &next));
    EXPECT_EQ("2024-03-15 23:30", GmtText(next));
    // The next run would be 00:00 on the 16th, one second past the end.
    EXPECT_FALSE(s.NextRun(next, next, &next));
}

TEST(ConsoleSchedule, WithoutGmtTheTimesAreLocal)
{
    ConsoleSchedule s;
    std::string error;
    ASSERT_TRUE(ConsoleSchedule::Parse("/R=O/SD=24075/ST=10:00", &s, &error));
    struct tm local = {};
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 15;
    local.tm_hour = 10;
    // -1 lets mktime find out whether summer time applies on that day; 0 would put the time an
    // hour off in zones where it does.
    local.tm_isdst = -1;
    time_t at = 0;
    // Committed an hour ahead of the start, because a one-off schedule whose time has passed runs
    // at the commit time instead.
    ASSERT_TRUE(s.FirstRun(mktime(&local) - 3600, &at));
    EXPECT_EQ(mktime(&local), at);
}

}  // namespace
