// The control's schedule strings: what it reads, what it writes back, that
// the console reads everything it writes, and which entries make no
// schedule.
#include "qelgtest.h"
#include "consoleschedule.h"
#include "schedspec.h"

namespace {

// Tests SchedParse, SchedCheck and SchedFormat without a window and holds them against
// ConsoleSchedule::Parse. Strings in the written form go through parse, check and format and must
// come back the same; others are refused, or come back in the written form. The check is tested by
// changing one valid spec a case at a time. Both parsers have to agree on the strings given to
// them, so a change to the grammar has to be made on both sides.
struct RoundTrip {
    const char* id;
    const char* text;
};

// Strings in the form the control writes; each must come back unchanged.
const RoundTrip kRoundTrips[] = {
    {"at-once", "/R=I"},
    {"once", "/R=O/SD=24075/ST=10:00"},
    {"once-end-date", "/R=O/SD=24075/ST=10:00/ED=24076"},
    {"once-end-date-time-gmt", "/R=O/SD=24075/ST=10:00/ED=24076/ET=09:30/GMT"},
    {"every-days", "/R=D/EV=02/SD=24366/ST=00:00"},
    {"every-days-end", "/R=D/EV=99/SD=25001/ST=23:59/ED=25365/ET=23:59"},
    {"every-interval", "/R=H/EV=01:30/SD=24075/ST=10:00"},
    {"every-interval-minutes-gmt", "/R=H/EV=00:05/SD=24075/ST=10:00/GMT"},
    {"every-interval-end", "/R=H/EV=12:00/SD=24075/ST=10:00/ED=24100/ET=10:00"},
    {"week-days", "/R=W/DL= MON,FRI/SD=24075/ST=10:00"},
    {"week-all-days-end-gmt", "/R=W/DL= SUN,MON,TUE,WED,THU,FRI,SAT/SD=24075/ST=08:15/ED=24200/GMT"},
    {"month-days", "/R=M/DL= 1,15,31/SD=24075/ST=10:00"},
    {"month-day-end", "/R=M/DL= 29/SD=24060/ST=06:00/ED=25060/ET=06:00"},
};

class SchedRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// The console is given the formatted string rather than the original, so its answer is about what
// the control would really send.
TEST_P(SchedRoundTrip, ReadsAndWritesTheSameStringWhichTheConsoleReads)
{
    const RoundTrip& c = GetParam();
    SchedSpec spec;
    ASSERT_TRUE(SchedParse(c.text, &spec));
    EXPECT_TRUE(SchedCheck(spec));
    EXPECT_EQ(c.text, SchedFormat(spec));
    ConsoleSchedule console;
    std::string error;
    EXPECT_TRUE(ConsoleSchedule::Parse(SchedFormat(spec), &console, &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Strings, SchedRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                             // Test names may hold letters, digits and underscores, so "at-once"
                             // becomes "at_once"; a dash would be rejected.
                             std::string name = info.param.id;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

TEST(SchedSpecRead, RefusesWhatIsOutsideTheGrammar)
{
    // Several entries sit just past a limit: 23366 because 2023 has 365 days, 24000 because days
    // count from 1, 24:00 because the last minute is 23:59. Others lack a needed part, list no
    // valid day, or have a wrong character or too few digits, as in "ET=9:00".
    const char* bad[] = {
        "",
        "/R=X/SD=24075/ST=10:00",
        "/R=O",
        "/R=O/SD=24075",
        "/R=O/ST=10:00",
        "/R=O/SD=23366/ST=10:00",
        "/R=O/SD=24000/ST=10:00",
        "/R=O/SD=24075/ST=24:00",
        "/R=O/SD=24075/ST=10-00",
        "/R=D/EV=00/SD=24075/ST=10:00",
        "/R=D/EV=x1/SD=24075/ST=10:00",
        "/R=H/EV=00:00/SD=24075/ST=10:00",
        "/R=W/DL= FUN/SD=24075/ST=10:00",
        "/R=W/DL= /SD=24075/ST=10:00",
        "/R=M/DL= 0,32/SD=24075/ST=10:00",
        "/R=M/SD=24075/ST=10:00",
        "/R=O/SD=24075/ST=10:00/ED=2407x",
        "/R=O/SD=24075/ST=10:00/ED=24076/ET=9:00",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        SchedSpec spec;
        // Differs from the default of 1, so a parser that reset the spec before failing would be
        // noticed.
        spec.everyDays = 7;
        EXPECT_FALSE(SchedParse(text, &spec));
        EXPECT_EQ(7, spec.everyDays) << "a refused string leaves the spec as it was";
        // The console refuses the same strings.
        ConsoleSchedule console;
        std::string error;
        EXPECT_FALSE(ConsoleSchedule::Parse(text, &console, &error));
    }
}

TEST(SchedSpecRead, ReadsWhatTheConsoleReadsThoughWrittenOtherwise)
{
    // Characters 4-7 are not read, lists take blanks, names any case.
    struct Case {
        const char* text;
        // The string SchedFormat gives for what was read, or null where both parsers must refuse.
        // In "/R=DXXXX03" the number stands in characters 8-9 and is read as 3. "31 1,1" becomes
        // "1,31" since a day is one bit and a repeat adds nothing. An "/ET=" without "/ED=" is
        // dropped.
        const char* written;
    } cases[] = {
        {"/R=I/SD=24075/ST=10:00", "/R=I"},
        {"/R=DXXXX03/SD=24075/ST=10:00", "/R=D/EV=03/SD=24075/ST=10:00"},
        {"/R=W/DL= fri mon/SD=24075/ST=10:00", "/R=W/DL= MON,FRI/SD=24075/ST=10:00"},
        {"/R=M/DL= 31 1,1/SD=24075/ST=10:00", "/R=M/DL= 1,31/SD=24075/ST=10:00"},
        {"/GMT/R=O/SD=24075/ST=10:00", nullptr},
        {"/R=O/ST=10:00/GMT/SD=24075/ET=11:00", "/R=O/SD=24075/ST=10:00/GMT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SchedSpec spec;
        bool ok = SchedParse(c.text, &spec);
        ConsoleSchedule console;
        std::string error;
        // Compares the two answers before looking at the expected one, so a disagreement shows up
        // whichever parser is at fault.
        EXPECT_EQ(ConsoleSchedule::Parse(c.text, &console, &error), ok);
        if (c.written == nullptr) {
            EXPECT_FALSE(ok);
            // A refused string has no spec to format.
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(c.written, SchedFormat(spec));
    }
}

TEST(SchedSpecCheck, EntriesThatMakeNoSchedule)
{
    // A valid start that the cases vary: once, on day 75 of 2024 at minute 600, which is 10:00.
    SchedSpec base;
    base.repetition = SchedSpec::kOnce;
    base.startYear = 2024;
    base.startYday = 75;
    base.startMinutes = 600;
    // The end cases mark the limit: with the end on the start day, minute 600 equals the start and
    // passes, while 599 fails. With no end time the same day passes, as the end is then that day's
    // end. Day 300 of 2023 fails although 300 is more than 75, because the year counts first. For
    // the interval, 0 hours and 0 minutes fail and one minute is enough.
    struct Case {
        const char* id;
        void (*change)(SchedSpec&);
        bool ok;
    } cases[] = {
        {"plain-once", [](SchedSpec&) {}, true},
        {"end-same-day-no-time", [](SchedSpec& s) { s.hasEnd = true; s.endYear = 2024; s.endYday = 75; }, true},
        {"end-at-start", [](SchedSpec& s) { s.hasEnd = true; s.endYear = 2024; s.endYday = 75; s.hasEndTime = true; s.endMinutes = 600; }, true},
        {"end-before-start-time", [](SchedSpec& s) { s.hasEnd = true; s.endYear = 2024; s.endYday = 75; s.hasEndTime = true; s.endMinutes = 599; }, false},
        {"end-day-before", [](SchedSpec& s) { s.hasEnd = true; s.endYear = 2024; s.endYday = 74; }, false},
        {"end-year-before", [](SchedSpec& s) { s.hasEnd = true; s.endYear = 2023; s.endYday = 300; }, false},
        {"no-week-day", [](SchedSpec& s) { s.repetition = SchedSpec::kWeekDays; s.weekDays = 0; }, false},
        {"no-month-day", [](SchedSpec& s) { s.repetition = SchedSpec::kMonthDays; s.monthDays = 0; }, false},
        {"zero-days", [](SchedSpec& s) { s.repetition = SchedSpec::kEveryDays; s.everyDays = 0; }, false},
        {"hundred-days", [](SchedSpec& s) { s.repetition = SchedSpec::kEveryDays; s.everyDays = 100; }, false},
        {"zero-interval", [](SchedSpec& s) { s.repetition = SchedSpec::kEveryInterval; }, false},
        {"one-minute", [](SchedSpec& s) { s.repetition = SchedSpec::kEveryInterval; s.everyMinutes = 1; }, true},
        {"year-past-grammar", [](SchedSpec& s) { s.startYear = 2100; }, false},
        {"day-past-year", [](SchedSpec& s) { s.startYear = 2023; s.startYday = 366; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh copy for each case, so the changes do not add up.
        SchedSpec s = base;
        c.change(s);
        EXPECT_EQ(c.ok, SchedCheck(s));
        // SchedFormat leaves checking to its caller, so only specs that should pass are formatted
        // and shown to the console.
        if (c.ok) {
            ConsoleSchedule console;
            std::string error;
            EXPECT_TRUE(ConsoleSchedule::Parse(SchedFormat(s), &console, &error)) << error;
        }
    }
}

}  // namespace
