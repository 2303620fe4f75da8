// LythString's own body over a plain owned buffer: construction, copying,
// comparison, searching, trimming, conversion, formatting and message
// loading.  The framework-facing half is lythstring_fx.cpp (CString, string
// resources) and lytharchive.cpp (archive operators).
#include "lythstring.h"
#include "msgfile.h"

#include <assert.h>
#include <limits.h>
#include <new>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

namespace {

// Tests six fixed characters and no locale, so a char above 0x7F, negative where char is signed,
// is simply no blank. The zero byte is no blank either, which is what stops the skipping loops in
// ConvertToInteger at the end of the text.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Null counts as length 0, so callers may pass it on without a check. The bound on strnlen keeps
// the cast to int from overflowing.
int SafeLength(const char* psz)
{
    return psz ? (int)strnlen(psz, INT_MAX) : 0;
}

} // namespace

// The limit is one below INT_MAX so that the length plus its terminator still fits an int.
int LythString::CheckedLength(size_t n)
{
    if (n > (size_t)(INT_MAX - 1))
        throw std::bad_alloc();
    return (int)n;
}

// Makes room for nCapacity characters and keeps the text. m_nCapacity leaves out the terminator,
// so the buffer is always one byte larger.
void LythString::Reserve(int nCapacity)
{
    assert(nCapacity >= 0);
    // Without a buffer even a request for 0 goes on, so that m_pch is not null on return.
    if (nCapacity <= m_nCapacity && m_pch)
        return;
    // Grow by half again so that appending in a loop stays linear.
    size_t grown = (size_t)m_nCapacity + m_nCapacity / 2;
    // With capacity 10, a request for 11 gets 15, while a request for 40 gets exactly 40.
    size_t want = (size_t)nCapacity > grown ? (size_t)nCapacity : grown;
    int cap = CheckedLength(want);
    // Allocated before the old buffer is freed: if new throws, the object still holds its text.
    char* p = new char[(size_t)cap + 1];
    if (m_nLength)
        memcpy(p, m_pch, m_nLength);
    p[m_nLength] = '\0';
    delete[] m_pch;
    m_pch = p;
    m_nCapacity = cap;
}

// Replaces the text with n bytes from p, which may point into this object's own buffer. With n ==
// 0 p is never read, so it may be null.
void LythString::Assign(const char* p, int n)
{
    assert(n >= 0);
    if (n == 0) {
        m_nLength = 0;
        // The buffer stays for later use; only Empty gives it back.
        if (m_pch)
            m_pch[0] = '\0';
        return;
    }
    if (n > m_nCapacity || !m_pch) {
        // A fresh buffer of the exact size: the source may lie in ours.
        char* q = new char[(size_t)n + 1];
        memcpy(q, p, n);
        q[n] = '\0';
        delete[] m_pch;
        m_pch = q;
        m_nCapacity = n;
    } else {
        // memmove because the ranges can overlap: TrimLeft on "  ab" passes m_pch + 2 and 2.
        memmove(m_pch, p, n);
        m_pch[n] = '\0';
    }
    m_nLength = n;
}

// Adds n bytes from p, which may be part of this text. A count of 0 returns before p is read, so
// appending a null text changes nothing.
void LythString::Append(const char* p, int n)
{
    if (n <= 0)
        return;
    int total = CheckedLength((size_t)m_nLength + (size_t)n);
    // Reserve deletes the old buffer, which would leave p dangling if it pointed there, as in s +=
    // s.
    if (total > m_nCapacity || !m_pch) {
        // The source may be our own text; copy it before the buffer moves.
        if (m_pch && p >= m_pch && p < m_pch + m_nLength) {
            std::string keep(p, n);
            Reserve(total);
            memcpy(m_pch + m_nLength, keep.data(), n);
        } else {
            Reserve(total);
            memcpy(m_pch + m_nLength, p, n);
        }
    } else {
        memmove(m_pch + m_nLength, p, n);
    }
    // The length changes only after the copy, since the code above uses the old length as the
    // place to write.
    m_nLength = total;
    m_pch[m_nLength] = '\0';
}

// Delegating to the default constructor gives the members their values before Assign reads them.
LythString::LythString(const char* psz) : LythString()
{
    Assign(psz, SafeLength(psz));
}

LythString::LythString(const LythString& other) : LythString()
{
    Assign(other.GetString(), other.m_nLength);
}

// Takes over the buffer and leaves other empty without one, so its destructor deletes a null
// pointer and not the buffer now owned here.
LythString::LythString(LythString&& other) noexcept
    : m_pch(other.m_pch), m_nLength(other.m_nLength), m_nCapacity(other.m_nCapacity)
{
    other.m_pch = nullptr;
    other.m_nLength = other.m_nCapacity = 0;
}

LythString::LythString(char ch, int nRepeat) : LythString()
{
    // A run of zero bytes would have a length that the zero-terminated view of the text
    // contradicts, so it gives an empty text.
    if (nRepeat <= 0 || ch == '\0')
        return;
    Reserve(nRepeat);
    memset(m_pch, ch, nRepeat);
    m_nLength = nRepeat;
    m_pch[m_nLength] = '\0';
}

LythString::~LythString()
{
    delete[] m_pch;
}

LythString& LythString::operator=(const LythString& other)
{
    if (this != &other)
        Assign(other.GetString(), other.m_nLength);
    return *this;
}

LythString& LythString::operator=(LythString&& other) noexcept
{
    // Without this test, moving an object onto itself would delete the buffer it is about to take.
    if (this != &other) {
        delete[] m_pch;
        m_pch = other.m_pch;
        m_nLength = other.m_nLength;
        m_nCapacity = other.m_nCapacity;
        other.m_pch = nullptr;
        other.m_nLength = other.m_nCapacity = 0;
    }
    return *this;
}

LythString& LythString::operator=(const char* psz)
{
    Assign(psz ? psz : "", SafeLength(psz));
    return *this;
}

LythString& LythString::operator=(char ch)
{
    // A zero character makes the text empty instead of storing a zero byte.
    Assign(&ch, ch ? 1 : 0);
    return *this;
}

LythString& LythString::operator+=(const LythString& other)
{
    Append(other.GetString(), other.m_nLength);
    return *this;
}

LythString& LythString::operator+=(const char* psz)
{
    Append(psz, SafeLength(psz));
    return *this;
}

LythString& LythString::operator+=(char ch)
{
    if (ch)
        Append(&ch, 1);
    return *this;
}

bool LythString::operator==(const LythString& other) const
{
    return m_nLength == other.m_nLength && memcmp(GetString(), other.GetString(), m_nLength) == 0;
}

// Null compares equal to an empty text.
bool LythString::operator==(const char* psz) const
{
    return strcmp(GetString(), psz ? psz : "") == 0;
}

bool LythString::operator==(char ch) const
{
    // The length test comes first because an empty text may have no buffer to read.
    return m_nLength == 1 && m_pch[0] == ch;
}

// Compares lowered copies by byte value, so the order is not a dictionary's: '_' (0x5F) sorts
// before every ASCII letter, since these are compared as 0x61 and up.
int LythString::CompareNoCase(const char* psz) const
{
    LythString a(*this), b(psz);
    a.MakeLower();
    b.MakeLower();
    int r = strcmp(a.GetString(), b.GetString());
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Any index outside the text, negative ones included, yields a zero character.
char LythString::operator[](int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nLength)
        return '\0';
    return m_pch[nIndex];
}

// Unlike assigning an empty text, this frees the buffer, so the next text needs a new allocation.
void LythString::Empty()
{
    delete[] m_pch;
    m_pch = nullptr;
    m_nLength = m_nCapacity = 0;
}

// True for an empty text as well, because no character speaks against it.
bool LythString::IsWhiteSpace() const
{
    for (int i = 0; i < m_nLength; ++i)
        if (!IsSpace(m_pch[i]))
            return false;
    return true;
}

// An empty or null pszSub is found at 0, even in an empty text.
int LythString::Find(const char* pszSub) const
{
    const char* found = strstr(GetString(), pszSub ? pszSub : "");
    return found ? (int)(found - GetString()) : -1;
}

int LythString::Find(char ch) const
{
    if (ch == '\0')
        return -1;
    const char* found = (const char*)memchr(GetString(), ch, m_nLength);
    return found ? (int)(found - GetString()) : -1;
}

int LythString::FindOneOf(const char* pszCharSet) const
{
    if (!pszCharSet || !*pszCharSet)
        return -1;
    // strcspn returns the full length when nothing matches, so a result equal to m_nLength means
    // not found.
    size_t n = strcspn(GetString(), pszCharSet);
    return n < (size_t)m_nLength ? (int)n : -1;
}

LythString LythString::Left(int nCount) const
{
    return Mid(0, nCount);
}

LythString LythString::Right(int nCount) const
{
    if (nCount <= 0)
        return LythString();
    // Also keeps the start position computed below from going negative.
    if (nCount >= m_nLength)
        return *this;
    return Mid(m_nLength - nCount, nCount);
}

LythString LythString::Mid(int nFirst) const
{
    return Mid(nFirst, INT_MAX);
}

// A negative start moves to 0 without shortening the count: Mid(-2, 3) of "abcdef" is "abc".
LythString LythString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst >= m_nLength || nCount <= 0)
        return LythString();
    // Comparing with what is left avoids nFirst + nCount, which would overflow for the INT_MAX
    // passed by the one-argument form.
    int avail = m_nLength - nFirst;
    if (nCount > avail)
        nCount = avail;
    LythString r;
    r.Assign(m_pch + nFirst, nCount);
    return r;
}

void LythString::TrimLeft()
{
    int i = 0;
    while (i < m_nLength && IsSpace(m_pch[i]))
        ++i;
    // For a text of blanks only, i equals m_nLength and Assign receives 0, which empties it.
    if (i > 0)
        Assign(m_pch + i, m_nLength - i);
}

void LythString::TrimRight()
{
    int n = m_nLength;
    while (n > 0 && IsSpace(m_pch[n - 1]))
        --n;
    if (n < m_nLength)
        Assign(GetString(), n);
}

void LythString::MakeLower()
{
    // An empty text may have no buffer to pass on.
    if (m_nLength)
        CharLowerBuffA(m_pch, (DWORD)m_nLength);
}

void LythString::MakeUpper()
{
    if (m_nLength)
        CharUpperBuffA(m_pch, (DWORD)m_nLength);
}

// Accepts blanks, one optional sign, digits and blanks again, up to the end of the text. nValue is
// 0 after every failure.
bool LythString::ConvertToInteger(int& nValue) const
{
    nValue = 0;
    const char* p = GetString();
    while (IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return false;
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        // Checked per digit so that v cannot overflow. One more than INT_MAX must pass here,
        // because 2147483648 is valid after a minus sign; the range test below rejects it without
        // one.
        if (v > (long long)INT_MAX + 1)
            return false;
    }
    while (IsSpace(*p))
        ++p;
    if (*p != '\0')
        return false;
    if (negative)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    nValue = (int)v;
    return true;
}

void LythString::FormatV(const char* pszFormat, va_list args)
{
    if (!pszFormat) {
        Assign("", 0);
        return;
    }
    char local[256];
    va_list copy;
    // The long path formats a second time, and a va_list cannot be reused after vsnprintf has
    // consumed it.
    va_copy(copy, args);
    int n = vsnprintf(local, sizeof local, pszFormat, copy);
    va_end(copy);
    if (n < 0) {
        // An encoding error of the C library: nothing sensible to keep.
        Assign("", 0);
        return;
    }
    // n leaves out the terminator: 255 characters still fit, 256 take the long path.
    if ((size_t)n < sizeof local) {
        Assign(local, n);
        return;
    }
    // Formatting into our own buffer: build it fresh, the arguments may be
    // our own text.
    LythString out;
    out.Reserve(CheckedLength((size_t)n));
    vsnprintf(out.m_pch, (size_t)n + 1, pszFormat, args);
    // vsnprintf wrote straight into the buffer, so the length has to be set by hand.
    out.m_nLength = n;
    *this = static_cast<LythString&&>(out);
}

void LythString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

// Replaces the text only when the message is found. Placeholders such as %s stay in it, ready for
// use as a format.
BOOL LythString::LoadMessage(UINT nNumber, const char* facility, int nFlag)
{
    std::string text, why;
    MsgLookupResult r = MsgFileLookup(facility, nNumber, text, nFlag ? &why : nullptr);
    if (r != MsgFound) {
        if (nFlag) {
            std::string line = "LythString::LoadMessage: " + why + "\n";
            OutputDebugStringA(line.c_str());
        }
        return FALSE;
    }
    // A stray zero byte in a file ends the text, as everywhere else.
    Assign(text.c_str(), SafeLength(text.c_str()));
    return TRUE;
}

void LythString::InitializeCoreAndNls()
{
}

LythString operator+(const LythString& a, const LythString& b)
{
    LythString r(a);
    r += b;
    return r;
}

LythString operator+(const LythString& a, const char* b)
{
    LythString r(a);
    r += b;
    return r;
}

LythString operator+(const char* a, const LythString& b)
{
    LythString r(a);
    r += b;
    return r;
}

LythString operator+(const LythString& a, char b)
{
    LythString r(a);
    r += b;
    return r;
}

// A zero character adds nothing, so the result is then just b.
LythString operator+(char a, const LythString& b)
{
    LythString r(a, 1);
    r += b;
    return r;
}
