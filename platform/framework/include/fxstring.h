// CString: the framework's ANSI text value.
//
// Each CString owns its own buffer (copies copy the characters; moves take
// the buffer).  The object is one pointer, to the characters, which sits
// right after a small header holding the length and the allocated size.
// Invariants:
//   1. m_pchData is never null and always ends with a 0 at GetLength().
//   2. An empty string without a buffer of its own points at one shared,
//      never-written empty block (allocated size 0).
//   3. Between GetBuffer and ReleaseBuffer the caller may write up to the
//      size it asked for; the length is only settled by ReleaseBuffer.
// Text is bytes of the ANSI code page: case operations, trimming and
// searching work byte by byte in the C locale.
#ifndef FXSTRING_H
#define FXSTRING_H

#include <stdarg.h>
#include "fxdebug.h"

class CString
{
public:
    CString();
    CString(const CString& stringSrc);
    CString(CString&& stringSrc) noexcept;
    // Null gives an empty string; a MAKEINTRESOURCE value loads that string
    // resource (LoadString).
    CString(LPCSTR lpsz);
    CString(LPCSTR lpch, int nLength);
    CString(const unsigned char* psz);
    // Converted from UTF-16 in the ANSI code page; null gives an empty string.
    CString(LPCWSTR lpsz);
    CString(char ch, int nRepeat = 1);
    ~CString();

    int GetLength() const { return GetData()->nDataLength; }
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    // Empties the string and frees its buffer.
    void Empty();

    // nIndex must lie in 0 .. GetLength()-1 (asserted).
    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);
    operator LPCSTR() const { return m_pchData; }

    CString& operator=(const CString& stringSrc);
    CString& operator=(CString&& stringSrc) noexcept;
    CString& operator=(LPCSTR lpsz);
    CString& operator=(LPCWSTR lpsz);
    CString& operator=(const unsigned char* psz);
    CString& operator=(char ch);

    CString& operator+=(const CString& string);
    CString& operator+=(LPCSTR lpsz);
    CString& operator+=(char ch);

    friend CString AFXAPI operator+(const CString& string1, const CString& string2);
    friend CString AFXAPI operator+(const CString& string, LPCSTR lpsz);
    friend CString AFXAPI operator+(LPCSTR lpsz, const CString& string);
    friend CString AFXAPI operator+(const CString& string, char ch);
    friend CString AFXAPI operator+(char ch, const CString& string);

    // Byte-wise comparison (strcmp): <0, 0 or >0.  Null compares as "".
    int Compare(LPCSTR lpsz) const;
    // The same ignoring ASCII case.
    int CompareNoCase(LPCSTR lpsz) const;
    // Comparison in the collation order of the current C locale (strcoll).
    int Collate(LPCSTR lpsz) const;

    // Substrings; counts and positions are clamped to the string.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    // The leading run of characters that are (are not) in lpszCharSet.
    CString SpanIncluding(LPCSTR lpszCharSet) const;
    CString SpanExcluding(LPCSTR lpszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    // Replacements answer the number of replacements made.  An empty (or
    // null) lpszOld replaces nothing; a null lpszNew removes.
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
    // Removes every chRemove; answers how many were removed.
    int Remove(char chRemove);
    // Insertions and deletions answer the new length; nIndex is clamped.
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR psz);
    int Delete(int nIndex, int nCount = 1);

    // Without argument: white space (isspace).  With a character or a set:
    // that character or any character of the set.
    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(LPCSTR lpszTargets);
    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCSTR lpszTargets);

    // Zero-based position of the first match at or after nStart, or -1.
    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(LPCSTR lpszSub) const;
    int Find(LPCSTR lpszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR lpszCharSet) const;

    // printf formatting (C library conversions); the result has no length
    // limit.  The resource-id form formats the text of string nFormatID
    // (an empty format when the string does not exist).
    void Format(LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
    void Format(UINT nFormatID, ...);
    void FormatV(LPCSTR lpszFormat, va_list argList);

    // Loads string resource nID from the module AfxFindResourceHandle names.
    // Answers FALSE (and leaves the string empty) when there is no such string.
    BOOL LoadString(UINT nID);

    // A buffer of at least nMinBufLength characters plus the terminator,
    // holding the current text; write into it, then ReleaseBuffer.
    LPSTR GetBuffer(int nMinBufLength);
    // Settles the length: nNewLength, or the text up to its first 0 when -1.
    void ReleaseBuffer(int nNewLength = -1);
    // GetBuffer(nNewLength) with the length set to nNewLength at once.
    LPSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();
    // A buffer that stays this string's own until UnlockBuffer (every
    // CString owns its buffer, so this is GetBuffer(0)).
    LPSTR LockBuffer();
    void UnlockBuffer();

private:
    struct CStringData
    {
        int nDataLength;   // characters in use, without the terminator
        int nAllocLength;  // characters the block holds, without the terminator; 0 = shared empty
        char* data() { return reinterpret_cast<char*>(this + 1); }
    };

    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
    void Init();
    void AllocBuffer(int nLen);
    void FreeBuffer();
    void AssignCopy(int nLen, LPCSTR lpszSrc);
    void AppendCopy(int nLen, LPCSTR lpszSrc);
    void SetLength(int nLen);

    LPSTR m_pchData;
};

bool AFXAPI operator==(const CString& s1, const CString& s2);
bool AFXAPI operator==(const CString& s1, LPCSTR s2);
bool AFXAPI operator==(LPCSTR s1, const CString& s2);
bool AFXAPI operator!=(const CString& s1, const CString& s2);
bool AFXAPI operator!=(const CString& s1, LPCSTR s2);
bool AFXAPI operator!=(LPCSTR s1, const CString& s2);
bool AFXAPI operator<(const CString& s1, const CString& s2);
bool AFXAPI operator<(const CString& s1, LPCSTR s2);
bool AFXAPI operator<(LPCSTR s1, const CString& s2);
bool AFXAPI operator>(const CString& s1, const CString& s2);
bool AFXAPI operator>(const CString& s1, LPCSTR s2);
bool AFXAPI operator>(LPCSTR s1, const CString& s2);
bool AFXAPI operator<=(const CString& s1, const CString& s2);
bool AFXAPI operator<=(const CString& s1, LPCSTR s2);
bool AFXAPI operator<=(LPCSTR s1, const CString& s2);
bool AFXAPI operator>=(const CString& s1, const CString& s2);
bool AFXAPI operator>=(const CString& s1, LPCSTR s2);
bool AFXAPI operator>=(LPCSTR s1, const CString& s2);

// Substring iSubString (from 0) of lpszFullString split at chSep.  Answers
// FALSE (rString empty) when there are fewer substrings.
BOOL AFXAPI AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString,
                                char chSep = '\n');

// rString := string resource nIDS with "%1" (and "%2") replaced by the
// arguments; a missing resource gives an empty string.
void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);

#endif
