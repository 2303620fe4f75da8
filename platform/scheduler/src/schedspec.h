// A schedule as the control edits it, read from and written to the
// console's schedule string.
//
// The string (platform/console/README.md): characters 0-3 name the
// repetition - "/R=I" at once, "/R=O" once, "/R=D" every n days (n in
// characters 8-9), "/R=H" every hh hours and mm minutes (characters 8-9 and
// 11-12), "/R=W" on the listed week days (SUN to SAT) and "/R=M" on the
// listed days of the month (1 to 31), the list running from character 9 up
// to "/SD=".  Every repetition but "/R=I" carries "/SD=YYDDD" (year 20YY,
// day of the year) and "/ST=HH:MM"; "/ED=YYDDD" optionally ends it, with
// "/ET=HH:MM" (read only with "/ED="); "/GMT" puts the times in Greenwich
// Mean Time.  Characters 4-7 and 10 are not read.
//
// What the control writes (SchedFormat):
//   /R=I
//   /R=O/SD=YYDDD/ST=HH:MM[/ED=YYDDD[/ET=HH:MM]][/GMT]
//   /R=D/EV=nn/SD=...                 /R=H/EV=hh:mm/SD=...
//   /R=W/DL= MON,FRI/SD=...           /R=M/DL= 1,15,31/SD=...
// with the week days in their order from SUN and the month days rising.
#ifndef SCHEDSPEC_H
#define SCHEDSPEC_H

#include <string>

struct SchedSpec {
    enum Repetition { kImmediate, kOnce, kEveryDays, kEveryInterval, kWeekDays, kMonthDays };

    Repetition repetition = kImmediate;
    int everyDays = 1;              // kEveryDays: 1-99
    int everyHours = 0;             // kEveryInterval: 0-99 hours and 0-99 minutes, together at least 1 minute
    int everyMinutes = 0;
    unsigned weekDays = 0;          // kWeekDays: bit 0 Sunday to bit 6 Saturday
    unsigned monthDays = 0;         // kMonthDays: bit d for day d (1-31)
    int startYear = 2000;           // 2000-2099
    int startYday = 1;              // day of the year, from 1
    int startMinutes = 0;           // minutes of the day
    bool hasEnd = false;
    int endYear = 2000, endYday = 1;
    bool hasEndTime = false;        // only with hasEnd; without it the end is that day's end
    int endMinutes = 0;
    bool gmt = false;
};

// Reads a schedule string.  True with *spec set; false (spec untouched)
// for a string outside the grammar.
bool SchedParse(const std::string& text, SchedSpec* spec);

// True when the entries make a schedule: the repetition's numbers in range
// and at least one day listed, dates that exist, an end not before the
// start.
bool SchedCheck(const SchedSpec& spec);

// The schedule string of a spec (SchedCheck is the caller's).
std::string SchedFormat(const SchedSpec& spec);

// Reads a list of month days ("1,15,31"; commas or blanks between) into
// bits; false for anything else or an empty list.
bool SchedParseMonthDays(const std::string& list, unsigned* days);
std::string SchedFormatMonthDays(unsigned days);

// Days in a year (2000-2099 are the years the grammar can name).
int SchedDaysInYear(int year);

#endif
