// CString: buffer management, editing, searching, formatting and the
// string-resource helpers.
#include "fxcore.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <utility>

#include "fxwide.h"

namespace {

// The shared empty string: header with allocated size 0, then the
// terminator.  Never written (invariant 2 of CString).
struct EmptyBlock
{
    int nDataLength;
    // Zero marks the shared block: FreeBuffer does not free it and SetLength does not write to it.
    // A heap block has at least 1 here.
    int nAllocLength;
    // Must follow the two counts directly, as the text does in a heap block, because m_pchData
    // points here and the header is found from it.
    char chNul;
};
EmptyBlock g_emptyBlock = {0, 0, '\0'};

// Longest text a CString holds; keeps the size arithmetic within int.
const int kMaxLength = INT_MAX / 2;

inline int SafeStrlen(LPCSTR lpsz)
{
    return lpsz != nullptr ? (int)strlen(lpsz) : 0;
}

// Changes a to z alone, whatever the locale; bytes above 127, such as accented letters, pass
// through.
inline char AsciiUpper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? (char)(ch - 'a' + 'A') : ch;
}

inline char AsciiLower(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? (char)(ch - 'A' + 'a') : ch;
}

inline bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

}  // namespace

// --- buffer management -----------------------------------------------------

void CString::Init()
{
    m_pchData = &g_emptyBlock.chNul;
}

// Leaves a new block of nLen characters (terminated at nLen) in m_pchData,
// without freeing the old one.  nLen 0 takes the shared empty block.
void CString::AllocBuffer(int nLen)
{
    // The new block's contents are not set apart from the terminator, and its length already
    // counts as nLen. A caller that fills less must correct the length afterwards.
    ASSERT(nLen >= 0);
    if (nLen == 0)
    {
        Init();
        return;
    }
    if (nLen > kMaxLength)
        AfxThrowMemoryException();
    // One extra byte holds the terminator, so nAllocLength counts text characters without it.
    CStringData* pData = static_cast<CStringData*>(malloc(sizeof(CStringData) + nLen + 1));
    if (pData == nullptr)
        AfxThrowMemoryException();
    pData->nDataLength = nLen;
    pData->nAllocLength = nLen;
    pData->data()[nLen] = '\0';
    // Set last: if an allocation throws, the string still holds its old block and text.
    m_pchData = pData->data();
}

// Ends on the shared empty block, so the string stays usable and a second call frees nothing.
void CString::FreeBuffer()
{
    CStringData* pData = GetData();
    if (pData->nAllocLength != 0)
        free(pData);
    Init();
}

// Sets the length and the terminator together within the present block; it does not grow the
// block, so callers make room first.
void CString::SetLength(int nLen)
{
    ASSERT(nLen >= 0 && nLen <= GetData()->nAllocLength);
    if (GetData()->nAllocLength == 0)
        return;  // the shared empty block stays untouched
    GetData()->nDataLength = nLen;
    m_pchData[nLen] = '\0';
}

// Sets the text to nLen characters from lpszSrc, which may point into this
// string's own buffer.
void CString::AssignCopy(int nLen, LPCSTR lpszSrc)
{
    // The source is not read here, so it may be null. An existing block is kept for later use,
    // unlike in Empty, which gives it back.
    if (nLen == 0)
    {
        if (GetData()->nAllocLength != 0)
            SetLength(0);
        return;
    }
    if (nLen <= GetData()->nAllocLength)
    {
        // memmove, because the source may overlap the target, as when a string is assigned its own
        // tail.
        memmove(m_pchData, lpszSrc, nLen);
        SetLength(nLen);
        return;
    }
    // A longer source cannot lie inside this buffer.
    CStringData* pOld = GetData();
    AllocBuffer(nLen);
    memcpy(m_pchData, lpszSrc, nLen);
    // Freed after the copy; the shared empty block did not come from malloc and must be left out.
    if (pOld->nAllocLength != 0)
        free(pOld);
}

// Appends nLen characters from lpszSrc, which may point into this string.
void CString::AppendCopy(int nLen, LPCSTR lpszSrc)
{
    if (nLen == 0)
        return;
    int nOld = GetLength();
    // Compared by subtraction, since nOld + nLen could overflow an int before the test.
    if (nLen > kMaxLength - nOld)
        AfxThrowMemoryException();
    int nNew = nOld + nLen;
    if (nNew <= GetData()->nAllocLength)
    {
        memmove(m_pchData + nOld, lpszSrc, nLen);
        SetLength(nNew);
        return;
    }
    CStringData* pOld = GetData();
    // Growing by half keeps repeated short appends from copying the text every time: a full block
    // of 100 that needs 101 becomes 150. A first append to an empty string gets just its own size,
    // as half of 0 adds nothing.
    int nAlloc = pOld->nAllocLength + pOld->nAllocLength / 2;
    if (nAlloc < nNew || nAlloc > kMaxLength)
        nAlloc = nNew;
    AllocBuffer(nAlloc);
    memcpy(m_pchData, pOld->data(), nOld);
    memcpy(m_pchData + nOld, lpszSrc, nLen);  // the old block is still there
    // AllocBuffer set the length to the whole capacity, so it is brought down to the real text
    // here.
    SetLength(nNew);
    if (pOld->nAllocLength != 0)
        free(pOld);
}

// --- construction and assignment ------------------------------------------

CString::CString()
{
    Init();
}

CString::CString(const CString& stringSrc)
{
    Init();
    AssignCopy(stringSrc.GetLength(), stringSrc.m_pchData);
}

// The source is left as a valid empty string, so its destructor does not free the block that moved
// here.
CString::CString(CString&& stringSrc) noexcept
{
    m_pchData = stringSrc.m_pchData;
    stringSrc.Init();
}

CString::CString(LPCSTR lpsz)
{
    Init();
    // A pointer value that fits in 16 bits is a string resource ID from MAKEINTRESOURCE, not an
    // address, and must not be read. Null is sorted out first and gives an empty string. If the
    // resource is not found, the string is empty too.
    if (lpsz != nullptr && IS_INTRESOURCE(lpsz))
        LoadString(LOWORD(reinterpret_cast<UINT_PTR>(lpsz)));
    else
        AssignCopy(SafeStrlen(lpsz), lpsz);
}

// Takes nLength bytes as they are, embedded terminators included; a null pointer or a count of
// zero or less gives an empty string.
CString::CString(LPCSTR lpch, int nLength)
{
    Init();
    if (lpch != nullptr && nLength > 0)
        AssignCopy(nLength, lpch);
}

CString::CString(const unsigned char* psz)
{
    Init();
    LPCSTR lpsz = reinterpret_cast<LPCSTR>(psz);
    AssignCopy(SafeStrlen(lpsz), lpsz);
}

CString::CString(LPCWSTR lpsz)
{
    Init();
    *this = lpsz;
}

CString::CString(char ch, int nRepeat)
{
    Init();
    if (nRepeat > 0)
    {
        // AllocBuffer has set both length and terminator, so filling the characters completes the
        // string.
        AllocBuffer(nRepeat);
        memset(m_pchData, ch, nRepeat);
    }
}

CString::~CString()
{
    FreeBuffer();
}

// Gives the memory back; to clear the text but keep the block, assign an empty text instead.
void CString::Empty()
{
    FreeBuffer();
}

CString& CString::operator=(const CString& stringSrc)
{
    if (this != &stringSrc)
        AssignCopy(stringSrc.GetLength(), stringSrc.m_pchData);
    return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept
{
    if (this != &stringSrc)
    {
        // The own block goes first, as the pointer to it is overwritten next. Without the self
        // test above, this would free the text about to be taken over.
        FreeBuffer();
        m_pchData = stringSrc.m_pchData;
        stringSrc.Init();
    }
    return *this;
}

// Null clears the text. Unlike the constructor, this does not take a resource ID in place of a
// pointer.
CString& CString::operator=(LPCSTR lpsz)
{
    AssignCopy(SafeStrlen(lpsz), lpsz);
    return *this;
}

CString& CString::operator=(LPCWSTR lpsz)
{
    std::string text = FxToNarrow(lpsz);
    AssignCopy((int)text.size(), text.empty() ? nullptr : text.data());
    return *this;
}

CString& CString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<LPCSTR>(psz);
}

CString& CString::operator=(char ch)
{
    AssignCopy(1, &ch);
    return *this;
}

CString& CString::operator+=(const CString& string)
{
    AppendCopy(string.GetLength(), string.m_pchData);
    return *this;
}

// The text may come from this string itself: AppendCopy keeps the old block until the copy is
// done.
CString& CString::operator+=(LPCSTR lpsz)
{
    AppendCopy(SafeStrlen(lpsz), lpsz);
    return *this;
}

CString& CString::operator+=(char ch)
{
    AppendCopy(1, &ch);
    return *this;
}

CString AFXAPI operator+(const CString& string1, const CString& string2)
{
    CString s(string1);
    s += string2;
    return s;
}

CString AFXAPI operator+(const CString& string, LPCSTR lpsz)
{
    CString s(string);
    s += lpsz;
    return s;
}

CString AFXAPI operator+(LPCSTR lpsz, const CString& string)
{
    CString s(lpsz);
    s += string;
    return s;
}

CString AFXAPI operator+(const CString& string, char ch)
{
    CString s(string);
    s += ch;
    return s;
}

CString AFXAPI operator+(char ch, const CString& string)
{
    CString s(ch);
    s += string;
    return s;
}

// --- access ------------------------------------------------------------------

char CString::GetAt(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    if (nIndex < 0 || nIndex > GetLength())
        return '\0';
    return m_pchData[nIndex];
}

// An index outside the text is ignored, which also keeps the shared empty block unwritten. Storing
// '\0' does not shorten the length.
void CString::SetAt(int nIndex, char ch)
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    if (nIndex >= 0 && nIndex < GetLength())
        m_pchData[nIndex] = ch;
}

// --- comparison --------------------------------------------------------------

int CString::Compare(LPCSTR lpsz) const
{
    return strcmp(m_pchData, lpsz != nullptr ? lpsz : "");
}

// Both sides are folded to lower case, which places '_' before the letters: "A" against "_" gives
// 1 here, while Compare gives a negative result. Bytes are compared unsigned, so those above 127
// come after ASCII.
int CString::CompareNoCase(LPCSTR lpsz) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(lpsz != nullptr ? lpsz : "");
    for (;; ++a, ++b)
    {
        unsigned char ca = (unsigned char)AsciiLower((char)*a);
        unsigned char cb = (unsigned char)AsciiLower((char)*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

// Orders by the C locale's collation rules, so the result can differ from Compare and the
// operators below.
int CString::Collate(LPCSTR lpsz) const
{
    return strcoll(m_pchData, lpsz != nullptr ? lpsz : "");
}

// These operators all rest on Compare: case counts, the order is by byte value and a null pointer
// equals an empty string.
bool AFXAPI operator==(const CString& s1, const CString& s2) { return s1.Compare(s2) == 0; }
bool AFXAPI operator==(const CString& s1, LPCSTR s2) { return s1.Compare(s2) == 0; }
bool AFXAPI operator==(LPCSTR s1, const CString& s2) { return s2.Compare(s1) == 0; }
bool AFXAPI operator!=(const CString& s1, const CString& s2) { return s1.Compare(s2) != 0; }
bool AFXAPI operator!=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) != 0; }
bool AFXAPI operator!=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) != 0; }
bool AFXAPI operator<(const CString& s1, const CString& s2) { return s1.Compare(s2) < 0; }
bool AFXAPI operator<(const CString& s1, LPCSTR s2) { return s1.Compare(s2) < 0; }
// With the plain text on the left the operands are swapped, so the test is mirrored: s1 < s2
// becomes s2.Compare(s1) > 0.
bool AFXAPI operator<(LPCSTR s1, const CString& s2) { return s2.Compare(s1) > 0; }
bool AFXAPI operator>(const CString& s1, const CString& s2) { return s1.Compare(s2) > 0; }
bool AFXAPI operator>(const CString& s1, LPCSTR s2) { return s1.Compare(s2) > 0; }
bool AFXAPI operator>(LPCSTR s1, const CString& s2) { return s2.Compare(s1) < 0; }
bool AFXAPI operator<=(const CString& s1, const CString& s2) { return s1.Compare(s2) <= 0; }
bool AFXAPI operator<=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) <= 0; }
bool AFXAPI operator<=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) >= 0; }
bool AFXAPI operator>=(const CString& s1, const CString& s2) { return s1.Compare(s2) >= 0; }
bool AFXAPI operator>=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) >= 0; }
bool AFXAPI operator>=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) <= 0; }

// --- substrings --------------------------------------------------------------

CString CString::Mid(int nFirst) const
{
    // A negative start counts as 0 here too, or the count would come out too large. A start past
    // the end gives a negative count, which the other overload turns into 0.
    return Mid(nFirst, GetLength() - (nFirst < 0 ? 0 : nFirst));
}

// Bad ranges are cut to the text instead of failing: on "hello", Mid(3, 10) keeps start 3, lowers
// the count to 2 and gives "lo".
CString CString::Mid(int nFirst, int nCount) const
{
    int nLen = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst > nLen)
        nFirst = nLen;
    if (nCount < 0)
        nCount = 0;
    // The start is already within the text, so the subtraction cannot go negative, and no sum of
    // start and count can overflow.
    if (nCount > nLen - nFirst)
        nCount = nLen - nFirst;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    int nLen = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount > nLen)
        nCount = nLen;
    return CString(m_pchData + nLen - nCount, nCount);
}

// The leading run of characters that are in the set; a null set gives an empty string.
CString CString::SpanIncluding(LPCSTR lpszCharSet) const
{
    return Left((int)strspn(m_pchData, lpszCharSet != nullptr ? lpszCharSet : ""));
}

// The text before the first character of the set; a null set stops nothing, so the whole text up
// to its first terminator comes back.
CString CString::SpanExcluding(LPCSTR lpszCharSet) const
{
    return Left((int)strcspn(m_pchData, lpszCharSet != nullptr ? lpszCharSet : ""));
}

// --- editing -----------------------------------------------------------------

void CString::MakeUpper()
{
    // Stops at the first terminator, so the shared empty block is not written and text after an
    // embedded '\0' keeps its case.
    for (char* p = m_pchData; *p != '\0'; ++p)
        *p = AsciiUpper(*p);
}

void CString::MakeLower()
{
    for (char* p = m_pchData; *p != '\0'; ++p)
        *p = AsciiLower(*p);
}

void CString::MakeReverse()
{
    // Works by length, so embedded terminators move with the other bytes; the final one stays in
    // place.
    std::reverse(m_pchData, m_pchData + GetLength());
}

int CString::Replace(char chOld, char chNew)
{
    int nCount = 0;
    if (chOld == chNew)
        return 0;
    for (int i = 0; i < GetLength(); ++i)
    {
        if (m_pchData[i] == chOld)
        {
            m_pchData[i] = chNew;
            ++nCount;
        }
    }
    return nCount;
}

// Scans left to right without overlap and does not search the inserted text: replacing "aa" by "b"
// in "aaa" gives "ba" and answers 1. A null new text deletes the hits; a null or empty old text
// changes nothing.
int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew)
{
    int nOldLen = SafeStrlen(lpszOld);
    if (nOldLen == 0)
        return 0;
    int nNewLen = SafeStrlen(lpszNew);
    int nCount = 0;
    CString result;
    const char* pStart = m_pchData;
    const char* pEnd = m_pchData + GetLength();
    for (const char* p = pStart; p < pEnd;)
    {
        const char* pHit = strstr(p, lpszOld);
        if (pHit == nullptr)
        {
            // The rest is taken by length, so whatever follows an embedded terminator is kept,
            // though strstr does not search it.
            result.AppendCopy((int)(pEnd - p), p);
            break;
        }
        result.AppendCopy((int)(pHit - p), p);
        result.AppendCopy(nNewLen, lpszNew);
        ++nCount;
        p = pHit + nOldLen;
    }
    // The string keeps its text until here, so both arguments may point into it. Without a hit its
    // block stays as it was.
    if (nCount > 0)
        *this = std::move(result);
    return nCount;
}

int CString::Remove(char chRemove)
{
    int nLen = GetLength();
    char* pDest = m_pchData;
    for (int i = 0; i < nLen; ++i)
    {
        // Kept characters close up in place; pDest cannot pass i, so no unread character is
        // overwritten. Removing '-' from "a-b-" leaves pDest at 2 and answers 4 - 2 = 2.
        if (m_pchData[i] != chRemove)
            *pDest++ = m_pchData[i];
    }
    int nRemoved = (int)(m_pchData + nLen - pDest);
    if (nRemoved > 0)
        SetLength(nLen - nRemoved);
    return nRemoved;
}

int CString::Insert(int nIndex, char ch)
{
    // The character passes through a terminated text, so inserting '\0' adds nothing.
    return Insert(nIndex, CString(ch));
}

// Answers the resulting length. An index outside the text is moved to its nearer end, and a null
// or empty text inserts nothing.
int CString::Insert(int nIndex, LPCSTR psz)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > nLen)
        nIndex = nLen;
    int nInsert = SafeStrlen(psz);
    if (nInsert == 0)
        return nLen;
    // Built in a separate string, so psz may point into this one.
    CString result(m_pchData, nIndex);
    result.AppendCopy(nInsert, psz);
    result.AppendCopy(nLen - nIndex, m_pchData + nIndex);
    *this = std::move(result);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex >= nLen || nCount <= 0)
        return nLen;
    if (nCount > nLen - nIndex)
        nCount = nLen - nIndex;
    // The tail moves down over the gap and SetLength writes the terminator. On "hello", Delete(1,
    // 2) moves the two bytes "lo" to index 1 and leaves "hlo".
    memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, nLen - nIndex - nCount);
    SetLength(nLen - nCount);
    return GetLength();
}

void CString::TrimLeft()
{
    int i = 0;
    while (i < GetLength() && IsSpace(m_pchData[i]))
        ++i;
    // With nothing to trim i is 0, and Delete then leaves the text alone.
    Delete(0, i);
}

void CString::TrimLeft(char chTarget)
{
    int i = 0;
    while (i < GetLength() && m_pchData[i] == chTarget)
        ++i;
    Delete(0, i);
}

void CString::TrimLeft(LPCSTR lpszTargets)
{
    if (lpszTargets == nullptr)
        return;
    Delete(0, (int)strspn(m_pchData, lpszTargets));
}

void CString::TrimRight()
{
    int n = GetLength();
    while (n > 0 && IsSpace(m_pchData[n - 1]))
        --n;
    // Trimming the end needs no copy, just a lower length; the block keeps its size until
    // FreeExtra.
    if (n < GetLength())
        SetLength(n);
}

void CString::TrimRight(char chTarget)
{
    int n = GetLength();
    while (n > 0 && m_pchData[n - 1] == chTarget)
        --n;
    if (n < GetLength())
        SetLength(n);
}

void CString::TrimRight(LPCSTR lpszTargets)
{
    if (lpszTargets == nullptr)
        return;
    int n = GetLength();
    // strchr also finds the terminator of the target list, so '\0' is ruled out separately;
    // otherwise embedded terminators at the end would be trimmed.
    while (n > 0 && strchr(lpszTargets, m_pchData[n - 1]) != nullptr && m_pchData[n - 1] != '\0')
        --n;
    if (n < GetLength())
        SetLength(n);
}

// --- searching ---------------------------------------------------------------

int CString::Find(char ch) const
{
    return Find(ch, 0);
}

int CString::Find(char ch, int nStart) const
{
    int nLen = GetLength();
    if (nStart < 0)
        nStart = 0;
    if (nStart >= nLen)
        return -1;
    // Searches by length, so it sees past embedded terminators, and looking for '\0' does not find
    // the final one.
    const void* p = memchr(m_pchData + nStart, ch, nLen - nStart);
    return p != nullptr ? (int)(static_cast<const char*>(p) - m_pchData) : -1;
}

int CString::Find(LPCSTR lpszSub) const
{
    return Find(lpszSub, 0);
}

int CString::Find(LPCSTR lpszSub, int nStart) const
{
    if (lpszSub == nullptr)
        return -1;
    if (nStart < 0)
        nStart = 0;
    // A start equal to the length is allowed and reads just the terminator, so an empty text is
    // found there: on "abc", Find("", 3) answers 3.
    if (nStart > GetLength())
        return -1;
    const char* p = strstr(m_pchData + nStart, lpszSub);
    return p != nullptr ? (int)(p - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const
{
    for (int i = GetLength() - 1; i >= 0; --i)
    {
        if (m_pchData[i] == ch)
            return i;
    }
    return -1;
}

int CString::FindOneOf(LPCSTR lpszCharSet) const
{
    if (lpszCharSet == nullptr || *lpszCharSet == '\0')
        return -1;
    // With no match strcspn runs to the end: "xyz" in "abc" gives 3, the length, which becomes -1.
    size_t n = strcspn(m_pchData, lpszCharSet);
    return (int)n < GetLength() ? (int)n : -1;
}

// --- formatting and resources ------------------------------------------------

void CString::FormatV(LPCSTR lpszFormat, va_list argList)
{
    if (lpszFormat == nullptr)
    {
        Empty();
        return;
    }
    // vsnprintf uses up its argument list, so the measuring pass and the writing pass each take a
    // copy of the caller's.
    va_list args;
    va_copy(args, argList);
    int nLen = vsnprintf(nullptr, 0, lpszFormat, args);
    va_end(args);
    // A negative answer means the format could not be processed; the string is then empty, not
    // left with its old text.
    if (nLen < 0)
    {
        Empty();
        return;
    }
    // Formatted into a new string: the arguments may point into this one.
    CString result;
    result.AllocBuffer(nLen);
    // For length 0 the result sits on the shared empty block, where vsnprintf would write a
    // terminator.
    if (nLen > 0)
    {
        va_copy(args, argList);
        vsnprintf(result.m_pchData, nLen + 1, lpszFormat, args);
        va_end(args);
    }
    *this = std::move(result);
}

void CString::Format(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...)
{
    CString strFormat;
    strFormat.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    // If the resource is not found the format is empty, and so is the result.
    FormatV(strFormat, args);
    va_end(args);
}

BOOL CString::LoadString(UINT nID)
{
    // String resources are stored in blocks of 16, numbered from 1: ID 100 lies in block 100 / 16
    // + 1 = 7. Searching for the block finds the module that holds the string.
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEA((nID >> 4) + 1), (LPCSTR)RT_STRING);
    // With a zero buffer size LoadStringW answers the resource text in place
    // (not terminated), so strings of any length load whole.
    const WCHAR* pText = nullptr;
    int nLen = ::LoadStringW(hInst, nID, reinterpret_cast<LPWSTR>(&pText), 0);
    if (nLen <= 0 || pText == nullptr)
    {
        Empty();
        return FALSE;
    }
    // The text in the resource has no terminator of its own, so its length must be passed on.
    std::string text = FxToNarrow(pText, nLen);
    AssignCopy((int)text.size(), text.empty() ? nullptr : text.data());
    return TRUE;
}

// The caller may write up to the requested count of characters, then must call ReleaseBuffer
// before using other methods, as the stored length does not follow such writes. The present text
// is kept, and a later change of the string may move the block.
LPSTR CString::GetBuffer(int nMinBufLength)
{
    ASSERT(nMinBufLength >= 0);
    if (nMinBufLength < 0)
        nMinBufLength = 0;
    // The shared empty block is replaced even for a request of 0, since the caller is free to
    // write to what comes back.
    if (GetData()->nAllocLength == 0 || nMinBufLength > GetData()->nAllocLength)
    {
        int nKeep = GetLength();
        CStringData* pOld = GetData();
        AllocBuffer(std::max(nMinBufLength, std::max(nKeep, 1)));
        // One more than the length, to bring the terminator along; for an empty string that is the
        // one byte copied.
        memcpy(m_pchData, pOld->data(), nKeep + 1);
        GetData()->nDataLength = nKeep;
        if (pOld->nAllocLength != 0)
            free(pOld);
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (GetData()->nAllocLength == 0)
        return;
    // A negative length asks for the text to be measured. The search is bounded by the block, so
    // it ends even if the caller wrote over the final terminator.
    if (nNewLength < 0)
        nNewLength = (int)strnlen(m_pchData, GetData()->nAllocLength);
    ASSERT(nNewLength <= GetData()->nAllocLength);
    if (nNewLength > GetData()->nAllocLength)
        nNewLength = GetData()->nAllocLength;
    SetLength(nNewLength);
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    GetBuffer(nNewLength);
    // GetBuffer has left a heap block that is large enough, so this takes effect for 0 too.
    // Characters beyond the old text hold no set value until the caller writes them.
    SetLength(nNewLength < 0 ? 0 : nNewLength);
    return m_pchData;
}

void CString::FreeExtra()
{
    if (GetData()->nAllocLength > GetLength())
    {
        // The copy is allocated to the exact length, or takes the shared block when the text is
        // empty; the move then frees the larger block.
        CString copy(m_pchData, GetLength());
        *this = std::move(copy);
    }
}

LPSTR CString::LockBuffer()
{
    // A request of 0 keeps the capacity but still gives an empty string a writable block of its
    // own.
    return GetBuffer(0);
}

void CString::UnlockBuffer()
{
}

// Fields count from 0: in "a,b,c", index 1 gives "b" and index 3 gives FALSE. An empty field, such
// as index 1 of "a,", succeeds with an empty text. lpszFullString must not point into rString,
// which gives up its block before the scan.
BOOL AFXAPI AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString,
                                char chSep)
{
    rString.Empty();
    if (lpszFullString == nullptr || iSubString < 0)
        return FALSE;
    const char* p = lpszFullString;
    for (; iSubString > 0; --iSubString)
    {
        p = strchr(p, chSep);
        if (p == nullptr)
            return FALSE;
        ++p;
    }
    const char* pEnd = strchr(p, chSep);
    int nLen = pEnd != nullptr ? (int)(pEnd - p) : (int)strlen(p);
    rString = CString(p, nLen);
    return TRUE;
}

// Replaces each "%1".."%9" in lpszFormat by the matching argument (missing
// ones by nothing); other text is copied as it stands.
static void FormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString)
{
    CString result;
    for (const char* p = lpszFormat; *p != '\0'; ++p)
    {
        // One digit is taken, so "%10" is argument 1 followed by "0". A '%' before anything else,
        // such as "%%" or "%0", is copied.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9')
        {
            int i = p[1] - '1';
            if (i < nString && rglpsz[i] != nullptr)
                result += rglpsz[i];
            // Skips the digit; the loop then steps past it. Inserted text is not scanned again, so
            // a "%2" inside an argument stays as it is.
            ++p;
        }
        else
        {
            result += *p;
        }
    }
    // Assigned at the end, so the arguments may point into rString.
    rString = std::move(result);
}

void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1)
{
    CString strFormat;
    strFormat.LoadString(nIDS);
    // The address of the parameter serves as an array of one, so "%2" to "%9" in the resource
    // vanish from the result.
    FormatStrings(rString, strFormat, &lpsz1, 1);
}

void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2)
{
    CString strFormat;
    strFormat.LoadString(nIDS);
    LPCSTR args[2] = {lpsz1, lpsz2};
    FormatStrings(rString, strFormat, args, 2);
}
