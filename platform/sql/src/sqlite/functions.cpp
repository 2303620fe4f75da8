// The functions of the system's dialect that SQLite lacks, registered on
// every SQLite session (sqlitebackend.h), and the process-wide table of
// stored routines that blocks call (qelsql.h).
//
// Dates are held as text "YYYY-MM-DD HH24:MI:SS".  to_char(date, format
// [, language]) and to_date(text, format) know the format elements YYYY, YY,
// MM, DD, HH24, HH12, HH (the 12-hour clock), MI, SS, AM and PM; any other
// letter fails the statement, other characters stand for themselves.  The
// language argument names the month language, which no known element uses:
// it is accepted and ignored.  elapsed(name, number, start, start nano, end,
// end nano, granularity) is the seconds from start to end plus the nano
// parts' difference divided by the granularity (MS_GRANULARITY: parts per
// second); NULL when any of them is NULL or the granularity is 0.
#include "sqlitebackend.h"

#include "lexer.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace qelsql {

namespace {

// Gives a SQLite connection its date and elapsed-time functions and keeps one table of routines
// for the whole process. Dates pass through DateTime: ParseStored and Stored convert the stored
// text, while ParseDate and FormatDate follow a caller's format, both through WalkFormat, so
// reading and writing know the same elements. ToChar, ToDate and Elapsed are the SQL entry points;
// they answer NULL for NULL in the arguments they test and fail the statement on text they cannot
// read. RegisterSqliteFunctions has to run on each connection before its statements use these
// names, while the routine table is shared by all threads under one lock.
struct DateTime {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

bool ParseStored(const char* text, DateTime* d)
{
    int n = 0;
    // The %n stores how many characters were read and is not counted in the result, so three means
    // a full date.
    if (std::sscanf(text, "%4d-%2d-%2d%n", &d->year, &d->month, &d->day, &n) != 3) return false;
    d->hour = d->minute = d->second = 0;
    const char* rest = text + n;
    if (*rest == ' ' || *rest == 'T') {
        // Two fields are enough, so "2024-03-05 10:30" is read with second 0. Text after the
        // seconds is not looked at.
        if (std::sscanf(rest + 1, "%2d:%2d:%2d", &d->hour, &d->minute, &d->second) < 2) return false;
    } else if (*rest) {
        return false;
    }
    // Seconds run to 61, which leaves room for leap seconds.
    return d->month >= 1 && d->month <= 12 && d->day >= 1 && d->day <= 31 && d->hour >= 0 && d->hour < 24 &&
           d->minute >= 0 && d->minute < 60 && d->second >= 0 && d->second < 62;
}

std::string Stored(const DateTime& d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return buf;
}

enum class Element { None, Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second, Meridian };

// The format element at p (its length in *len), or None for a character
// that stands for itself; *bad when p holds a letter that is no element.
Element ElementAt(const char* p, size_t* len, bool* bad)
{
    // The first match wins, so longer elements stand before their own beginnings: with YY ahead of
    // YYYY, a four-digit year would be read as two short ones.
    static const struct {
        const char* text;
        Element e;
    } kElements[] = {
        {"YYYY", Element::Year4}, {"HH24", Element::Hour24}, {"HH12", Element::Hour12}, {"YY", Element::Year2},
        {"MM", Element::Month},   {"DD", Element::Day},      {"HH", Element::Hour12},   {"MI", Element::Minute},
        {"SS", Element::Second},  {"AM", Element::Meridian}, {"PM", Element::Meridian},
    };
    *bad = false;
    for (const auto& k : kElements) {
        const size_t n = std::strlen(k.text);
        // The comparison ignores case and stops at the end of the format, so a tail shorter than
        // the element cannot match.
        if (strncasecmp(p, k.text, n) == 0) {
            *len = n;
            return k.e;
        }
    }
    *len = 1;
    *bad = std::isalpha(static_cast<unsigned char>(*p)) != 0;
    return Element::None;
}

// Walks format element by element: step(element, position) answers false
// to stop.  False with why set for a letter that is no element.
template <typename Step> bool WalkFormat(const char* format, std::string* why, Step step)
{
    for (const char* p = format; *p;) {
        size_t len = 0;
        bool bad = false;
        const Element e = ElementAt(p, &len, &bad);
        if (bad) {
            *why = std::string("unknown date format element at \"") + p + "\"";
            return false;
        }
        // This false leaves why untouched, unlike the one above; a caller whose step can refuse
        // must keep its own note of it.
        if (!step(e, p)) return false;
        p += len;
    }
    return true;
}

bool FormatDate(const DateTime& d, const char* format, std::string* out, std::string* why)
{
    out->clear();
    return WalkFormat(format, why, [&](Element e, const char* p) {
        char buf[16] = "";
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
        switch (e) {
        case Element::None: buf[0] = *p; buf[1] = 0; break;
        case Element::Year4: std::snprintf(buf, sizeof buf, "%04d", d.year); break;
        case Element::Year2: std::snprintf(buf, sizeof buf, "%02d", d.year % 100); break;
        case Element::Month: std::snprintf(buf, sizeof buf, "%02d", d.month); break;
        case Element::Day: std::snprintf(buf, sizeof buf, "%02d", d.day); break;
        case Element::Hour24: std::snprintf(buf, sizeof buf, "%02d", d.hour); break;
        case Element::Hour12: std::snprintf(buf, sizeof buf, "%02d", h12); break;
        case Element::Minute: std::snprintf(buf, sizeof buf, "%02d", d.minute); break;
        case Element::Second: std::snprintf(buf, sizeof buf, "%02d", d.second); break;
        // The hour decides, not the format: AM and PM in a format are the same element, and either
        // prints PM from 12:00 on.
        case Element::Meridian: std::snprintf(buf, sizeof buf, "%s", d.hour < 12 ? "AM" : "PM"); break;
        }
        *out += buf;
        return true;
    });
}

// Takes up to the given count of digits and needs at least one. The limit lets fields stand
// without separators: "20240305" under YYYYMMDD splits into 2024, 3 and 5, while "3/5" still fits
// MM/DD.
bool ReadNumber(const char** p, int digits, int* v)
{
    int n = 0, got = 0;
    while (got < digits && std::isdigit(static_cast<unsigned char>(**p))) {
        n = n * 10 + (**p - '0');
        ++*p;
        ++got;
    }
    *v = n;
    return got > 0;
}

// Fields the format does not name keep the defaults of DateTime, so a format of YYYY alone gives
// January 1 at midnight.
bool ParseDate(const char* text, const char* format, DateTime* d, std::string* why)
{
    *d = DateTime();
    bool pm = false, meridian = false, twelve = false;
    const char* s = text;
    bool matched = true;
    const bool known = WalkFormat(format, why, [&](Element e, const char* p) {
        bool ok = true;
        switch (e) {
        case Element::None: ok = *s == *p; if (ok) ++s; break;
        case Element::Year4: ok = ReadNumber(&s, 4, &d->year); break;
        // Two digits mean this century throughout: 99 is read as 2099.
        case Element::Year2: ok = ReadNumber(&s, 2, &d->year); d->year += 2000; break;
        case Element::Month: ok = ReadNumber(&s, 2, &d->month); break;
        case Element::Day: ok = ReadNumber(&s, 2, &d->day); break;
        case Element::Hour24: ok = ReadNumber(&s, 2, &d->hour); break;
        case Element::Hour12: ok = ReadNumber(&s, 2, &d->hour) && d->hour >= 1 && d->hour <= 12; twelve = true; break;
        case Element::Minute: ok = ReadNumber(&s, 2, &d->minute); break;
        case Element::Second: ok = ReadNumber(&s, 2, &d->second); break;
        case Element::Meridian:
            meridian = true;
            // pm is assigned only when AM did not match, so it stays false for a morning time.
            ok = (strncasecmp(s, "AM", 2) == 0 || (pm = strncasecmp(s, "PM", 2) == 0));
            if (ok) s += 2;
            break;
        }
        matched = ok;
        return ok;
    });
    // This comes before the test of known, because the walk also answers false for a mismatch and
    // then has set no reason.
    if (!matched) {
        *why = std::string("\"") + text + "\" does not match the date format \"" + format + "\"";
        return false;
    }
    if (!known) return false;
    // Done after the walk because the AM or PM may stand before or after the hour. 12 AM becomes
    // 0, 12 PM becomes 12 and 3 PM becomes 15; without either mark, 12 counts as 0.
    if (twelve) d->hour = d->hour % 12 + (meridian && pm ? 12 : 0);
    DateTime check;
    // Left-over text fails, and the round trip through the stored form applies ParseStored's range
    // checks, so month 13 ends here.
    if (*s || !ParseStored(Stored(*d).c_str(), &check)) {
        *why = std::string("\"") + text + "\" is not a date of the format \"" + format + "\"";
        return false;
    }
    return true;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its end.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted first: year -1 gives -400 / 400 =
    // -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. For 1970-01-01 the year is 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

int64_t Seconds(const DateTime& d)
{
    return DaysFromCivil(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

// SQLite owns the text, which must not be kept past the call. It is null for an SQL NULL, so
// callers test the type first.
const char* Text(sqlite3_value* v) { return reinterpret_cast<const char*>(sqlite3_value_text(v)); }

// Serves both the two- and three-argument forms and never reads the third, so a NULL language does
// not make the result NULL.
void ToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    (void)argc;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime d;
    std::string out, why;
    if (!ParseStored(Text(argv[0]), &d)) {
        sqlite3_result_error(ctx, (std::string("TO_CHAR: not a date: \"") + Text(argv[0]) + "\"").c_str(), -1);
        return;
    }
    if (!FormatDate(d, Text(argv[1]), &out, &why)) {
        sqlite3_result_error(ctx, ("TO_CHAR: " + why).c_str(), -1);
        return;
    }
    // SQLITE_TRANSIENT has SQLite copy the text, which is needed because out ends with this
    // function.
    sqlite3_result_text(ctx, out.c_str(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void ToDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime d;
    std::string why;
    if (!ParseDate(Text(argv[0]), Text(argv[1]), &d, &why)) {
        sqlite3_result_error(ctx, ("TO_DATE: " + why).c_str(), -1);
        return;
    }
    const std::string out = Stored(d);
    sqlite3_result_text(ctx, out.c_str(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void Elapsed(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The first two arguments are not looked at, so they may be NULL.
    for (int i = 2; i < 7; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const double granularity = sqlite3_value_double(argv[6]);
    DateTime start, end;
    if (!ParseStored(Text(argv[2]), &start) || !ParseStored(Text(argv[4]), &end)) {
        sqlite3_result_error(ctx, "elapsed: a time is not a date", -1);
        return;
    }
    if (granularity == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    // The difference may be negative and then borrows from the whole seconds: 2 seconds apart with
    // parts 900 and 100 at granularity 1000 gives 2 - 0.8 = 1.2.
    const double nano = sqlite3_value_double(argv[5]) - sqlite3_value_double(argv[3]);
    sqlite3_result_double(ctx, static_cast<double>(Seconds(end) - Seconds(start)) + nano / granularity);
}

std::mutex& RoutineLock()
{
    // Made on first use, so a routine can be registered even while other static objects are still
    // being set up.
    static std::mutex lock;
    return lock;
}

// Callers hold RoutineLock for as long as they use the map or an iterator into it.
std::map<std::string, Routine>& Routines()
{
    static std::map<std::string, Routine> routines;
    return routines;
}

}  // namespace

bool RegisterSqliteFunctions(sqlite3* db, Error* err)
{
    // The deterministic flag lets SQLite reuse a result for equal arguments, so these functions
    // must depend on nothing else, such as the clock.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(db, "to_char", 2, flags, nullptr, ToChar, nullptr, nullptr, nullptr);
    // SQLite keeps a function per name and argument count, so the form with a language needs its
    // own entry. After a failure the remaining calls are skipped and rc keeps the first error.
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "to_char", 3, flags, nullptr, ToChar, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "to_date", 2, flags, nullptr, ToDate, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "elapsed", 7, flags, nullptr, Elapsed, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    std::string detail;
    err->Set(MapSqliteError(db, rc, &detail), detail);
    return false;
}

void RegisterSqliteRoutine(const std::string& name, Routine routine)
{
    std::lock_guard<std::mutex> guard(RoutineLock());
    // A later registration under the same name, in whatever case, replaces the earlier one.
    Routines()[Lower(name)] = std::move(routine);
}

// Returns a copy, so the lock is free again before the caller runs the routine. An unknown name
// gives a default Routine.
Routine FindSqliteRoutine(const std::string& name)
{
    std::lock_guard<std::mutex> guard(RoutineLock());
    auto it = Routines().find(Lower(name));
    return it == Routines().end() ? Routine() : it->second;
}

}  // namespace qelsql
