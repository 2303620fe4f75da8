// Reading and writing console schedule strings (schedspec.h).
#include "schedspec.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

namespace {

// The index is the bit number in SchedSpec::weekDays, so the order must stay: SUN is bit 0 and SAT
// bit 6.
const char* const kWeekDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Reads exactly count decimal digits at a fixed position; signs and blanks are refused. The length
// test comes first so that short text fails instead of being read past its end, and *value is set
// only on success.
bool Digits(const std::string& s, size_t at, size_t count, int* value)
{
    if (at + count > s.size())
        return false;
    int v = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    *value = v;
    return true;
}

// "YYDDD" after the first `token`; *found tells whether the token occurs.
bool DateAfter(const std::string& s, const char* token, int* year, int* yday, bool* found)
{
    // A missing token is not an error here: the result is true with *found false, and the caller
    // decides whether the part is required. False means the token is there but its date is bad.
    size_t at = s.find(token);
    *found = at != std::string::npos;
    if (!*found)
        return true;
    int yy, ddd;
    // The token has 4 characters, so the year is at +4 and the day at +6. "/SD=26060" gives 2026,
    // day 60; day 366 passes only in a leap year.
    if (!Digits(s, at + 4, 2, &yy) || !Digits(s, at + 6, 3, &ddd) || ddd < 1 || ddd > SchedDaysInYear(2000 + yy))
        return false;
    *year = 2000 + yy;
    *yday = ddd;
    return true;
}

// "HH:MM" after the first `token`, as minutes of the day.
bool TimeAfter(const std::string& s, const char* token, int* minutes, bool* found)
{
    size_t at = s.find(token);
    *found = at != std::string::npos;
    if (!*found)
        return true;
    int hh, mm;
    // The size is tested before the colon is indexed. "/ET=23:30" gives 23 * 60 + 30 = 1410; 24:00
    // is refused.
    if (!Digits(s, at + 4, 2, &hh) || at + 6 >= s.size() || s[at + 6] != ':' || !Digits(s, at + 7, 2, &mm) ||
        hh > 23 || mm > 59)
        return false;
    *minutes = hh * 60 + mm;
    return true;
}

// The items of a day list, separated by commas or blanks.
template <class F>
bool EachItem(const std::string& list, F onItem)
{
    // Neighbouring separators produce empty items, which are skipped: "1, 15" yields "1", an empty
    // item and "15". A list without any real item returns false, so an empty day list is never
    // accepted.
    bool any = false;
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find_first_of(", ", at);
        if (end == std::string::npos)
            end = list.size();
        std::string item = list.substr(at, end - at);
        at = end + 1;
        if (item.empty())
            continue;
        if (!onItem(item))
            return false;
        any = true;
    }
    return any;
}

// Names match whole and in either case, and a repeated day sets the same bit again. "MON,FRI" sets
// bits 1 and 5, which is 0x22.
bool ParseWeekDays(const std::string& list, unsigned* days)
{
    unsigned bits = 0;
    bool ok = EachItem(list, [&](const std::string& item) {
        for (int i = 0; i < 7; ++i)
            if (strcasecmp(item.c_str(), kWeekDayNames[i]) == 0) {
                bits |= 1u << i;
                return true;
            }
        return false;
    });
    if (!ok)
        return false;
    *days = bits;
    return true;
}

// Minutes from the start of year 2000 to (year, yday) at `minutes`.
long long Instant(int year, int yday, int minutes)
{
    // SchedCheck uses this to compare start and end across year boundaries. Day 1 of 2001 at 00:00
    // is 366 * 1440 = 527040, since 2000 is a leap year.
    long long days = 0;
    for (int y = 2000; y < year; ++y)
        days += SchedDaysInYear(y);
    return (days + yday - 1) * 1440 + minutes;
}

}  // namespace

// The Gregorian rule: 2000 has 366 days, 2100 has 365.
int SchedDaysInYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 366 : 365;
}

// Day d is bit d, so bit 0 stays unused and day 31 needs the top bit of a 32-bit value. "1,15"
// gives 0x8002.
bool SchedParseMonthDays(const std::string& list, unsigned* days)
{
    unsigned bits = 0;
    bool ok = EachItem(list, [&](const std::string& item) {
        int day;
        // The length limit comes before Digits, so a long run of digits cannot overflow its int.
        if (item.size() > 2 || !Digits(item, 0, item.size(), &day) || day < 1 || day > 31)
            return false;
        bits |= 1u << day;
        return true;
    });
    if (!ok)
        return false;
    *days = bits;
    return true;
}

// Days come out ascending and once each, whatever the order they were entered in: "15,1,1" is
// written back as "1,15".
std::string SchedFormatMonthDays(unsigned days)
{
    std::string text;
    for (int d = 1; d <= 31; ++d)
        if (days & (1u << d)) {
            if (!text.empty())
                text += ",";
            text += std::to_string(d);
        }
    return text;
}

// Fills a local and copies it to *spec only on success, so a failed parse leaves the caller's
// schedule alone.
bool SchedParse(const std::string& text, SchedSpec* spec)
{
    SchedSpec s;
    const std::string rep = text.substr(0, 4);
    // An immediate run needs no dates; whatever follows the first four characters is ignored.
    if (rep == "/R=I") {
        *spec = s;
        return true;
    }
    if (rep == "/R=O")
        s.repetition = SchedSpec::kOnce;
    else if (rep == "/R=D")
        s.repetition = SchedSpec::kEveryDays;
    else if (rep == "/R=H")
        s.repetition = SchedSpec::kEveryInterval;
    else if (rep == "/R=W")
        s.repetition = SchedSpec::kWeekDays;
    else if (rep == "/R=M")
        s.repetition = SchedSpec::kMonthDays;
    else
        return false;

    bool found = false;
    // The start date and time are required, so a missing token fails here just like a bad value.
    if (!DateAfter(text, "/SD=", &s.startYear, &s.startYday, &found) || !found)
        return false;
    if (!TimeAfter(text, "/ST=", &s.startMinutes, &found) || !found)
        return false;
    s.gmt = text.find("/GMT") != std::string::npos;

    // These fields are read by position. In "/R=D/EV=05" the digits are at 8 and 9; in
    // "/R=H/EV=01:30" the hours are at 8 and the minutes at 11.
    switch (s.repetition) {
    case SchedSpec::kEveryDays:
        if (!Digits(text, 8, 2, &s.everyDays) || s.everyDays < 1)
            return false;
        break;
    case SchedSpec::kEveryInterval:
        if (!Digits(text, 8, 2, &s.everyHours) || !Digits(text, 11, 2, &s.everyMinutes) ||
            s.everyHours * 60 + s.everyMinutes < 1)
            return false;
        break;
    case SchedSpec::kWeekDays:
    case SchedSpec::kMonthDays: {
        size_t sd = text.find("/SD=");
        // The list runs from character 9 to the start date, so a date token before that would make
        // sd - 9 wrap around.
        if (sd < 9)
            return false;
        std::string list = text.substr(9, sd - 9);
        bool ok = s.repetition == SchedSpec::kWeekDays ? ParseWeekDays(list, &s.weekDays)
                                                       : SchedParseMonthDays(list, &s.monthDays);
        if (!ok)
            return false;
        break;
    }
    default:
        break;
    }

    // The end is optional. An end time is looked at only when there is an end date.
    if (!DateAfter(text, "/ED=", &s.endYear, &s.endYday, &s.hasEnd))
        return false;
    if (s.hasEnd && !TimeAfter(text, "/ET=", &s.endMinutes, &s.hasEndTime))
        return false;
    *spec = s;
    return true;
}

// Tells whether a schedule can be written by SchedFormat and makes sense. Unlike SchedParse, it
// also compares the end with the start.
bool SchedCheck(const SchedSpec& s)
{
    if (s.repetition == SchedSpec::kImmediate)
        return true;
    switch (s.repetition) {
    case SchedSpec::kEveryDays:
        // More than 99 would take a third digit and shift the fixed positions SchedParse reads.
        // The same holds for the interval below.
        if (s.everyDays < 1 || s.everyDays > 99)
            return false;
        break;
    case SchedSpec::kEveryInterval:
        if (s.everyHours < 0 || s.everyHours > 99 || s.everyMinutes < 0 || s.everyMinutes > 99 ||
            s.everyHours * 60 + s.everyMinutes < 1)
            return false;
        break;
    case SchedSpec::kWeekDays:
        if ((s.weekDays & 0x7F) == 0)
            return false;
        break;
    case SchedSpec::kMonthDays:
        // Bit 0 stands for no day, so it is masked out before testing for an empty set.
        if ((s.monthDays & ~1u) == 0)
            return false;
        break;
    default:
        break;
    }
    // The strings carry two year digits, which SchedParse reads as 2000 to 2099.
    auto dateOk = [](int year, int yday) { return year >= 2000 && year <= 2099 && yday >= 1 && yday <= SchedDaysInYear(year); };
    auto timeOk = [](int minutes) { return minutes >= 0 && minutes < 1440; };
    if (!dateOk(s.startYear, s.startYday) || !timeOk(s.startMinutes))
        return false;
    if (!s.hasEnd)
        return true;
    if (!dateOk(s.endYear, s.endYday) || (s.hasEndTime && !timeOk(s.endMinutes)))
        return false;
    // Without an end time the schedule ends with its end day.
    long long end = Instant(s.endYear, s.endYday, s.hasEndTime ? s.endMinutes : 1439);
    // An end equal to the start is accepted. With a start at 08:00 (480), an end on the same day
    // passes without an end time (1439) but fails with 07:59 (479).
    return end >= Instant(s.startYear, s.startYday, s.startMinutes);
}

// Expects values that pass SchedCheck. Every 2 days from day 60 of 2026 at minute 485, in GMT,
// gives "/R=D/EV=02/SD=26060/ST=08:05/GMT".
std::string SchedFormat(const SchedSpec& s)
{
    char buf[64];
    std::string text;
    switch (s.repetition) {
    case SchedSpec::kImmediate:
        return "/R=I";
    case SchedSpec::kOnce:
        text = "/R=O";
        break;
    case SchedSpec::kEveryDays:
        snprintf(buf, sizeof buf, "/R=D/EV=%02d", s.everyDays);
        text = buf;
        break;
    case SchedSpec::kEveryInterval:
        snprintf(buf, sizeof buf, "/R=H/EV=%02d:%02d", s.everyHours, s.everyMinutes);
        text = buf;
        break;
    case SchedSpec::kWeekDays:
        // The blank after "/DL=" matters: it puts the list at character 9, where SchedParse starts
        // reading it.
        text = "/R=W/DL= ";
        for (int i = 0, n = 0; i < 7; ++i)
            if (s.weekDays & (1u << i)) {
                if (n++ > 0)
                    text += ",";
                text += kWeekDayNames[i];
            }
        break;
    case SchedSpec::kMonthDays:
        text = "/R=M/DL= " + SchedFormatMonthDays(s.monthDays);
        break;
    }
    snprintf(buf, sizeof buf, "/SD=%02d%03d/ST=%02d:%02d", s.startYear - 2000, s.startYday, s.startMinutes / 60,
             s.startMinutes % 60);
    text += buf;
    if (s.hasEnd) {
        snprintf(buf, sizeof buf, "/ED=%02d%03d", s.endYear - 2000, s.endYday);
        text += buf;
        // The end time is written only after an end date, matching how SchedParse reads it.
        if (s.hasEndTime) {
            snprintf(buf, sizeof buf, "/ET=%02d:%02d", s.endMinutes / 60, s.endMinutes % 60);
            text += buf;
        }
    }
    if (s.gmt)
        text += "/GMT";
    return text;
}
