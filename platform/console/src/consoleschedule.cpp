// Reading console schedule strings and computing run times
// (consoleschedule.h).
#include "consoleschedule.h"

#include <strings.h>

namespace {

// Turns a schedule string into checked fields and computes run times from them on demand. Parse
// fills a local schedule through the text helpers and hands it over only when the whole string is
// accepted. FirstRun and NextRun both ask Occurrence for a candidate and then apply the end, which
// Occurrence ignores. Calendar dates become times through At, which reads the GMT flag, so that
// flag must be set before At is called. No run history is kept: the caller passes in the previous
// run.
const char* const kWeekDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

bool Digits(const std::string& s, size_t at, size_t count, int* value)
{
    // Fields sit at fixed offsets, so a string that stops short fails here instead of being read
    // past its end. On failure `value` is untouched, which DayList relies on.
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

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "YYDDD" after `token`: year 2000-2099 and a day of that year.
bool DateAfter(const std::string& s, const char* token, int* year, int* yday, bool* found,
               std::string* error)
{
    // A missing token is no error: the answer is true with `found` false, and Parse decides
    // whether it was required. The offsets 4 and 6 assume a token of four characters.
    size_t at = s.find(token);
    *found = at != std::string::npos;
    if (!*found)
        return true;
    int yy, ddd;
    // The leap-year test decides whether day 366 exists: "/SD=24366" is accepted, "/SD=23366" is
    // refused.
    if (!Digits(s, at + 4, 2, &yy) || !Digits(s, at + 6, 3, &ddd) || ddd < 1 ||
        ddd > (IsLeap(2000 + yy) ? 366 : 365)) {
        *error = std::string(token) + " must be followed by a date YYDDD";
        return false;
    }
    *year = 2000 + yy;
    *yday = ddd;
    return true;
}

// "HH:MM" after `token`, as minutes of the day.
bool TimeAfter(const std::string& s, const char* token, int* minutes, bool* found,
               std::string* error)
{
    size_t at = s.find(token);
    *found = at != std::string::npos;
    if (!*found)
        return true;
    int hh, mm;
    // The length is tested before the colon is read. "/ST=07:30" gives 7 * 60 + 30 = 450 minutes.
    if (!Digits(s, at + 4, 2, &hh) || at + 6 >= s.size() || s[at + 6] != ':' ||
        !Digits(s, at + 7, 2, &mm) || hh > 23 || mm > 59) {
        *error = std::string(token) + " must be followed by a time HH:MM";
        return false;
    }
    *minutes = hh * 60 + mm;
    return true;
}

// The day list of "/R=W" (names) or "/R=M" (numbers 1-31), separated by
// commas or blanks.
bool DayList(const std::string& list, bool weekDays, std::vector<int>* days, std::string* error)
{
    days->clear();
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find_first_of(", ", at);
        if (end == std::string::npos)
            end = list.size();
        std::string item = list.substr(at, end - at);
        at = end + 1;
        // Neighbouring separators, as in "MON, WED", leave an empty item between them; it is
        // skipped, and the list becomes 1, 3.
        if (item.empty())
            continue;
        // -1 marks an item not recognised. It survives an unknown name, a number longer than two
        // characters and a failed Digits, so one test below refuses them all.
        int day = -1;
        if (weekDays) {
            for (int i = 0; i < 7; ++i)
                if (strcasecmp(item.c_str(), kWeekDayNames[i]) == 0)
                    day = i;
        } else if (item.size() <= 2 && Digits(item, 0, item.size(), &day) && (day < 1 || day > 31)) {
            day = -1;
        }
        if (day < 0) {
            *error = weekDays ? "the day list holds a name that is not SUN to SAT"
                              : "the day list holds a number that is not 1 to 31";
            return false;
        }
        days->push_back(day);
    }
    if (days->empty()) {
        *error = "the day list is empty";
        return false;
    }
    return true;
}

}  // namespace

bool ConsoleSchedule::Parse(const std::string& text, ConsoleSchedule* schedule, std::string* error)
{
    // Work goes into a local copy, so a failure at any later step leaves the caller's schedule as
    // it was.
    ConsoleSchedule s;
    const std::string rep = text.substr(0, 4);
    // An immediate schedule is complete here; whatever follows in the string is not read.
    if (rep == "/R=I") {
        *schedule = s;
        return true;
    }
    if (rep == "/R=O")
        s.m_repetition = kOnce;
    else if (rep == "/R=D")
        s.m_repetition = kEveryDays;
    else if (rep == "/R=H")
        s.m_repetition = kEveryInterval;
    else if (rep == "/R=W")
        s.m_repetition = kWeekDays;
    else if (rep == "/R=M")
        s.m_repetition = kMonthDays;
    else {
        *error = "unknown repetition";
        return false;
    }

    bool found = false;
    if (!DateAfter(text, "/SD=", &s.m_startYear, &s.m_startYday, &found, error))
        return false;
    if (!found) {
        *error = "a repeating or one-off schedule needs /SD=";
        return false;
    }
    if (!TimeAfter(text, "/ST=", &s.m_startMinutes, &found, error))
        return false;
    if (!found) {
        *error = "a repeating or one-off schedule needs /ST=";
        return false;
    }
    // Must come before the end is computed below, since At chooses between GMT and local time by
    // this flag.
    s.m_gmt = text.find("/GMT") != std::string::npos;

    if (s.m_repetition == kEveryDays) {
        // Exactly two digits are needed: "07" is seven days, while a lone "7" followed by another
        // character is refused. Zero is refused too, because Occurrence divides by this number.
        if (!Digits(text, 8, 2, &s.m_everyDays) || s.m_everyDays < 1) {
            *error = "every n days needs n (1-99) in characters 8-9";
            return false;
        }
    } else if (s.m_repetition == kEveryInterval) {
        int hh, mm;
        if (!Digits(text, 8, 2, &hh) || !Digits(text, 11, 2, &mm) || hh * 60 + mm < 1) {
            *error = "every hh:mm needs hours in characters 8-9 and minutes in 11-12, at least one minute";
            return false;
        }
        // Hours "01" and minutes "30" give 90. The test above keeps this at least 1, as Occurrence
        // divides by it.
        s.m_everyMinutes = hh * 60 + mm;
    } else if (s.m_repetition == kWeekDays || s.m_repetition == kMonthDays) {
        size_t sd = text.find("/SD=");
        // "/SD=" is known to be present by now. Were it before character 9, the unsigned length sd
        // - 9 below would wrap round.
        if (sd < 9) {
            *error = "the day list runs from character 9 up to /SD=";
            return false;
        }
        if (!DayList(text.substr(9, sd - 9), s.m_repetition == kWeekDays, &s.m_days, error))
            return false;
    }

    int endYear = 0, endYday = 0, endMinutes = 0;
    // The flag lands directly in m_hasEnd; "/ET=" is looked at only when there is an "/ED=".
    if (!DateAfter(text, "/ED=", &endYear, &endYday, &s.m_hasEnd, error))
        return false;
    if (s.m_hasEnd) {
        bool hasEndTime = false;
        if (!TimeAfter(text, "/ET=", &endMinutes, &hasEndTime, error))
            return false;
        // Without an end time the schedule ends with its end day.
        s.m_end = hasEndTime ? s.At(endYear, endYday, endMinutes, 0)
                             : s.At(endYear, endYday, 0, 1) - 1;
    }
    *schedule = s;
    return true;
}

time_t ConsoleSchedule::At(int year, int yday, int minutes, long days) const
{
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = 0;
    // The day of the year is given as a day of January and the library normalises it: day 60
    // becomes 29 February in a leap year, else 1 March. Added days may run into later years the
    // same way.
    t.tm_mday = yday + (int)days;
    t.tm_hour = minutes / 60;
    t.tm_min = minutes % 60;
    // Lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return m_gmt ? timegm(&t) : mktime(&t);
}

int ConsoleSchedule::WeekDay(time_t t) const
{
    // Split by the same clock that At used; otherwise a run near midnight could be matched against
    // the neighbouring day.
    struct tm parts;
    if (m_gmt)
        gmtime_r(&t, &parts);
    else
        localtime_r(&t, &parts);
    return parts.tm_wday;
}

int ConsoleSchedule::MonthDay(time_t t) const
{
    struct tm parts;
    if (m_gmt)
        gmtime_r(&t, &parts);
    else
        localtime_r(&t, &parts);
    return parts.tm_mday;
}

time_t ConsoleSchedule::Occurrence(time_t from) const
{
    const time_t start = At(m_startYear, m_startYday, m_startMinutes, 0);
    if (m_repetition == kOnce)
        return start;
    if (m_repetition == kEveryInterval) {
        if (from <= start)
            return start;
        const long step = (long)m_everyMinutes * 60;
        // Rounds up to a whole step. With 90 minutes (5400 s) and `from` 6000 s after the start, k
        // = 11399 / 5400 = 2, so the run is at 10800 s; `from` exactly on a run gives that run.
        long k = (long)((from - start + step - 1) / step);
        return start + (time_t)k * step;
    }
    if (m_repetition == kEveryDays) {
        // Calendar days, so that the run keeps its wall-clock time across
        // daylight-saving changes; start near the answer, then step.
        long k = from > start ? (long)((from - start) / (86400L * m_everyDays)) - 1 : 0;
        if (k < 0)
            k = 0;
        // Every 7 days with `from` 20 days after the start: k begins at 20 / 7 - 1 = 1, and days 7
        // and 14 are passed before day 21 is returned. Beginning one period early leaves room for
        // days of 23 or 25 hours.
        time_t t = At(m_startYear, m_startYday, m_startMinutes, k * m_everyDays);
        while (t < from)
            t = At(m_startYear, m_startYday, m_startMinutes, ++k * m_everyDays);
        return t;
    }
    // Listed days: walk the days from the later of the start and `from`.
    long first = 0;
    if (from > start)
        first = (long)((from - start) / 86400L) - 1;
    if (first < 0)
        first = 0;
    // The bound only ends the search: a listed week day returns within 7 days and even day 31
    // within about two months. The start day itself counts only if it is listed.
    for (long d = first; d < first + 800; ++d) {
        time_t t = At(m_startYear, m_startYday, m_startMinutes, d);
        if (t < from || t < start)
            continue;
        int day = m_repetition == kWeekDays ? WeekDay(t) : MonthDay(t);
        for (int listed : m_days)
            if (listed == day)
                return t;
    }
    return (time_t)-1;
}

bool ConsoleSchedule::FirstRun(time_t committed, time_t* at) const
{
    time_t t;
    if (m_repetition == kImmediate)
        t = committed;
    else if (m_repetition == kOnce)
        t = Occurrence(committed) < committed ? committed : Occurrence(committed);
    else
        t = Occurrence(committed);
    // The end is inclusive. It also applies to a late one-off job moved up to `committed`, which
    // does not run if the end has passed.
    if (t == (time_t)-1 || (m_hasEnd && t > m_end))
        return false;
    *at = t;
    return true;
}

bool ConsoleSchedule::NextRun(time_t previous, time_t notBefore, time_t* at) const
{
    if (!Repeats())
        return false;
    // One second past the previous run keeps Occurrence from answering that same run again. Hourly
    // from 08:00, with the previous run at 08:00 and `notBefore` 10:20, the next is 11:00.
    time_t from = previous + 1 > notBefore ? previous + 1 : notBefore;
    time_t t = Occurrence(from);
    if (t == (time_t)-1 || (m_hasEnd && t > m_end))
        return false;
    *at = t;
    return true;
}
