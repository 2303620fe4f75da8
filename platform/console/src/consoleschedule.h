// A job's schedule: the console schedule string read into its repetition,
// start, optional end and time zone, and the times at which the job runs.
//
// The string (README.md gives the full form): characters 0-3 name the
// repetition - "/R=I" at once, "/R=O" once, "/R=D" every n days (n in
// characters 8-9), "/R=H" every hh hours and mm minutes (characters 8-9 and
// 11-12), "/R=W" on the listed week days and "/R=M" on the listed days of the
// month (the list runs from character 9 up to "/SD=").  Every repetition but
// "/R=I" needs "/SD=YYDDD" (year 20YY, day of the year) and "/ST=HH:MM"; it
// may end at "/ED=YYDDD" with "/ET=HH:MM" (without it, at the end of that
// day).  "/GMT" puts all of them in Greenwich Mean Time, else they are
// local time.
#ifndef CONSOLESCHEDULE_H
#define CONSOLESCHEDULE_H

#include <time.h>
#include <string>
#include <vector>

class ConsoleSchedule {
public:
    enum Repetition { kImmediate, kOnce, kEveryDays, kEveryInterval, kWeekDays, kMonthDays };

    // Reads a schedule string.  True with `schedule` set; false with
    // `error` saying what is wrong (the schedule is then left as it was).
    static bool Parse(const std::string& text, ConsoleSchedule* schedule, std::string* error);

    Repetition GetRepetition() const { return m_repetition; }
    bool Repeats() const { return m_repetition != kImmediate && m_repetition != kOnce; }
    bool HasEnd() const { return m_hasEnd; }
    time_t GetEnd() const { return m_end; }

    // When a job committed at `committed` first runs: true with `at`;
    // false when it never runs because its end comes first.  An immediate
    // job, and a one-off job whose time has passed, run at `committed`.
    bool FirstRun(time_t committed, time_t* at) const;

    // When a repeating job runs next after its run due at `previous`, not
    // earlier than `notBefore` (occurrences missed meanwhile are skipped):
    // true with `at`; false when it does not repeat or its end comes first.
    bool NextRun(time_t previous, time_t notBefore, time_t* at) const;

private:
    // The earliest occurrence at or after `from`, ignoring the end.
    time_t Occurrence(time_t from) const;
    // Date (year, day of year) at hours:minutes, plus `days`, as a time.
    time_t At(int year, int yday, int minutes, long days) const;
    int WeekDay(time_t t) const;
    int MonthDay(time_t t) const;

    Repetition m_repetition = kImmediate;
    bool m_gmt = false;
    int m_startYear = 0, m_startYday = 0, m_startMinutes = 0;  // date and time of "/SD=", "/ST="
    int m_everyDays = 0;        // kEveryDays: days between runs, at least 1
    int m_everyMinutes = 0;     // kEveryInterval: minutes between runs, at least 1
    std::vector<int> m_days;    // kWeekDays: 0 (Sunday) to 6; kMonthDays: 1 to 31
    bool m_hasEnd = false;
    time_t m_end = 0;           // the last instant at which a run may start
};

#endif
