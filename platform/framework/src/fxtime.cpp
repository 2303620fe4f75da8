// CTime and CTimeSpan: construction from calendar fields and Win32 times,
// local-time fields, and formatting with English names.
#include "fxcore.h"

#include <time.h>
#include <string>
#include <vector>

namespace {

const char* const kMonthAbbrev[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthName[12] = {"January", "February", "March",     "April",
                                    "May",     "June",     "July",      "August",
                                    "September", "October", "November", "December"};
const char* const kDayAbbrev[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayName[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// Seconds between 1601-01-01 (FILETIME) and 1970-01-01 (time_t).
const ULONGLONG kFileTimeEpochDelta = 11644473600ULL;

// strftime of ptm with the locale-dependent names put in English first.
// Other conversions go to strftime unchanged.
CString FormatTm(const struct tm* ptm, LPCSTR pFormat)
{
    if (ptm == nullptr || pFormat == nullptr)
        return CString();
    std::string fmt;
    for (const char* p = pFormat; *p != '\0'; ++p)
    {
        if (p[0] != '%' || p[1] == '\0')
        {
            fmt += *p;
            continue;
        }
        const char* pName = nullptr;
        switch (p[1])
        {
        case 'b':
        case 'h':
            pName = (ptm->tm_mon >= 0 && ptm->tm_mon < 12) ? kMonthAbbrev[ptm->tm_mon] : "";
            break;
        case 'B':
            pName = (ptm->tm_mon >= 0 && ptm->tm_mon < 12) ? kMonthName[ptm->tm_mon] : "";
            break;
        case 'a':
            pName = (ptm->tm_wday >= 0 && ptm->tm_wday < 7) ? kDayAbbrev[ptm->tm_wday] : "";
            break;
        case 'A':
            pName = (ptm->tm_wday >= 0 && ptm->tm_wday < 7) ? kDayName[ptm->tm_wday] : "";
            break;
        case 'p':
            pName = ptm->tm_hour < 12 ? "AM" : "PM";
            break;
        default:
            break;
        }
        if (pName != nullptr)
        {
            // A literal name: any '%' in it would be a conversion (none has one).
            fmt += pName;
        }
        else
        {
            fmt += p[0];
            fmt += p[1];
        }
        ++p;
    }
    if (fmt.empty())
        return CString();
    // strftime answers 0 both for "too small" and for an empty result:
    // grow until the text fits, up to a bound no real format reaches.
    for (size_t nSize = 128; nSize <= 65536; nSize *= 4)
    {
        std::vector<char> buf(nSize);
        size_t n = strftime(buf.data(), nSize, fmt.c_str(), ptm);
        if (n > 0)
            return CString(buf.data(), (int)n);
    }
    return CString();
}

}  // namespace

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(nSecs + 60 * ((time_t)nMins + 60 * ((time_t)nHours + 24 * (time_t)lDays)))
{
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    ASSERT(nYear >= 1900);
    struct tm atm = {};
    atm.tm_sec = nSec;
    atm.tm_min = nMin;
    atm.tm_hour = nHour;
    atm.tm_mday = nDay;
    atm.tm_mon = nMonth - 1;
    atm.tm_year = nYear - 1900;
    atm.tm_isdst = nDST;
    m_time = mktime(&atm);
    ASSERT(m_time != (time_t)-1);
}

CTime::CTime(const SYSTEMTIME& sysTime, int nDST)
    : CTime(sysTime.wYear, sysTime.wMonth, sysTime.wDay, sysTime.wHour, sysTime.wMinute,
            sysTime.wSecond, nDST)
{
}

CTime::CTime(const FILETIME& fileTime, int)
{
    // A FILETIME is UTC already: only the epoch and the unit change.
    ULONGLONG t = ((ULONGLONG)fileTime.dwHighDateTime << 32) | fileTime.dwLowDateTime;
    m_time = (time_t)(t / 10000000ULL - kFileTimeEpochDelta);
}

CTime CTime::GetCurrentTime()
{
    return CTime(::time(nullptr));
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    static thread_local struct tm s_tm;
    struct tm* pTarget = ptm != nullptr ? ptm : &s_tm;
    return localtime_r(&m_time, pTarget);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    static thread_local struct tm s_tm;
    struct tm* pTarget = ptm != nullptr ? ptm : &s_tm;
    return gmtime_r(&m_time, pTarget);
}

namespace {

// One local-time field; 0 when the time cannot be represented.
template <class F>
int LocalField(time_t t, F field)
{
    struct tm atm;
    if (localtime_r(&t, &atm) == nullptr)
        return 0;
    return field(atm);
}

}  // namespace

int CTime::GetYear() const { return LocalField(m_time, [](const tm& a) { return a.tm_year + 1900; }); }
int CTime::GetMonth() const { return LocalField(m_time, [](const tm& a) { return a.tm_mon + 1; }); }
int CTime::GetDay() const { return LocalField(m_time, [](const tm& a) { return a.tm_mday; }); }
int CTime::GetHour() const { return LocalField(m_time, [](const tm& a) { return a.tm_hour; }); }
int CTime::GetMinute() const { return LocalField(m_time, [](const tm& a) { return a.tm_min; }); }
int CTime::GetSecond() const { return LocalField(m_time, [](const tm& a) { return a.tm_sec; }); }
int CTime::GetDayOfWeek() const { return LocalField(m_time, [](const tm& a) { return a.tm_wday + 1; }); }

CString CTime::Format(LPCSTR pFormat) const
{
    struct tm atm;
    return FormatTm(localtime_r(&m_time, &atm), pFormat);
}

CString CTime::FormatGmt(LPCSTR pFormat) const
{
    struct tm atm;
    return FormatTm(gmtime_r(&m_time, &atm), pFormat);
}
