// CTime (a moment, in seconds since 1970-01-01 00:00 UTC) and CTimeSpan (a
// signed number of seconds), with local-time access and strftime formatting.
#ifndef FXTIME_H
#define FXTIME_H

#include <time.h>
#include "fxstring.h"

// The Win32 headers make GetCurrentTime a macro for GetTickCount; here it is
// CTime's member.
#ifdef GetCurrentTime
#undef GetCurrentTime
#endif

class CTimeSpan
{
public:
    CTimeSpan() : m_timeSpan(0) {}
    CTimeSpan(time_t time) : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    LONG GetDays() const { return (LONG)(m_timeSpan / (24 * 3600)); }
    LONG GetTotalHours() const { return (LONG)(m_timeSpan / 3600); }
    int GetHours() const { return (int)(GetTotalHours() - GetDays() * 24); }
    LONG GetTotalMinutes() const { return (LONG)(m_timeSpan / 60); }
    int GetMinutes() const { return (int)(GetTotalMinutes() - GetTotalHours() * 60); }
    time_t GetTotalSeconds() const { return m_timeSpan; }
    int GetSeconds() const { return (int)(m_timeSpan - (time_t)GetTotalMinutes() * 60); }

    CTimeSpan operator-(CTimeSpan ts) const { return CTimeSpan(m_timeSpan - ts.m_timeSpan); }
    CTimeSpan operator+(CTimeSpan ts) const { return CTimeSpan(m_timeSpan + ts.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan ts) { m_timeSpan += ts.m_timeSpan; return *this; }
    CTimeSpan& operator-=(CTimeSpan ts) { m_timeSpan -= ts.m_timeSpan; return *this; }
    bool operator==(CTimeSpan ts) const { return m_timeSpan == ts.m_timeSpan; }
    bool operator!=(CTimeSpan ts) const { return m_timeSpan != ts.m_timeSpan; }
    bool operator<(CTimeSpan ts) const { return m_timeSpan < ts.m_timeSpan; }
    bool operator>(CTimeSpan ts) const { return m_timeSpan > ts.m_timeSpan; }
    bool operator<=(CTimeSpan ts) const { return m_timeSpan <= ts.m_timeSpan; }
    bool operator>=(CTimeSpan ts) const { return m_timeSpan >= ts.m_timeSpan; }

private:
    time_t m_timeSpan;
};

class CTime
{
public:
    CTime() : m_time(0) {}
    CTime(time_t time) : m_time(time) {}
    // A local time; nDST < 0 lets the C library decide whether daylight
    // saving applies.  Fields out of range are normalised (mktime).
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& sysTime, int nDST = -1);
    CTime(const FILETIME& fileTime, int nDST = -1);

    static CTime GetCurrentTime();

    time_t GetTime() const { return m_time; }
    // Broken-down local (GMT) time; ptm receives it when not null.  Answers
    // null when the time cannot be represented.
    struct tm* GetLocalTm(struct tm* ptm) const;
    struct tm* GetGmtTm(struct tm* ptm) const;

    // Local-time fields: year (e.g. 2024), month 1-12, day 1-31, hour 0-23,
    // minute, second, day of week 1 (Sunday) to 7.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;

    // strftime over the local (GMT) time.  The names of months and days
    // (%b %h %B %a %A) and %p are always English, whatever the C locale,
    // because stored and logged time texts must read the same everywhere.
    CString Format(LPCSTR pFormat) const;
    CString FormatGmt(LPCSTR pFormat) const;

    CTimeSpan operator-(CTime time) const { return CTimeSpan(m_time - time.m_time); }
    CTime operator-(CTimeSpan ts) const { return CTime(m_time - ts.GetTotalSeconds()); }
    CTime operator+(CTimeSpan ts) const { return CTime(m_time + ts.GetTotalSeconds()); }
    CTime& operator+=(CTimeSpan ts) { m_time += ts.GetTotalSeconds(); return *this; }
    CTime& operator-=(CTimeSpan ts) { m_time -= ts.GetTotalSeconds(); return *this; }
    bool operator==(CTime t) const { return m_time == t.m_time; }
    bool operator!=(CTime t) const { return m_time != t.m_time; }
    bool operator<(CTime t) const { return m_time < t.m_time; }
    bool operator>(CTime t) const { return m_time > t.m_time; }
    bool operator<=(CTime t) const { return m_time <= t.m_time; }
    bool operator>=(CTime t) const { return m_time >= t.m_time; }

private:
    time_t m_time;
};

#endif
