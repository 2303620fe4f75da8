// LythString: the maker's string class, a text value that the system's code
// holds all its texts in.  Copying copies the text.
//
// Character set: a LythString holds single-byte characters of the program's
// ANSI code page (the program text is narrow), so a character is a byte:
// GetLength and GetByteLength agree, and every index counts bytes from 0.
// Case operations (MakeLower, MakeUpper, CompareNoCase) follow the ANSI code page
// through the Win32 case functions.
//
// Texts come from three outside sources: the program's resource source
// (LoadString, Format with a string resource number), the message files of
// platform/messages (LoadMessage), and the framework's CString (conversion
// both ways, and the archive operators, which write a LythString in exactly
// the byte form the framework's CArchive gives a CString).
//
// Invariants:
//   1. m_pch is null (the empty text) or points to m_nCapacity + 1 owned
//      bytes, of which the first m_nLength hold the text and the next a zero;
//   2. 0 <= m_nLength <= m_nCapacity; an empty text may keep its buffer;
//   3. the text may hold no zero byte: every way in stops at the first one.
#ifndef LYTHSTRING_H
#define LYTHSTRING_H

#include <windows.h>
#include <stdarg.h>

class CString;
class CArchive;

class LythString {
public:
    constexpr LythString() noexcept : m_pch(nullptr), m_nLength(0), m_nCapacity(0) {}
    LythString(const char* psz);                    // null reads as empty
    LythString(const CString& str);
    LythString(const LythString& other);
    LythString(LythString&& other) noexcept;
    LythString(char ch, int nRepeat);               // nRepeat <= 0 gives the empty text
    ~LythString();

    LythString& operator=(const LythString& other);
    LythString& operator=(LythString&& other) noexcept;
    LythString& operator=(const char* psz);
    LythString& operator=(const CString& str);
    LythString& operator=(char ch);

    // Appending.
    LythString& operator+=(const LythString& other);
    LythString& operator+=(const char* psz);
    LythString& operator+=(const CString& str);
    LythString& operator+=(char ch);

    // Comparison, exact (byte for byte).
    bool operator==(const LythString& other) const;
    bool operator==(const char* psz) const;
    bool operator==(const CString& str) const;
    bool operator==(char ch) const;                 // the text is exactly that one character
    bool operator!=(const LythString& other) const { return !(*this == other); }
    bool operator!=(const char* psz) const { return !(*this == psz); }
    bool operator!=(const CString& str) const { return !(*this == str); }
    bool operator!=(char ch) const { return !(*this == ch); }

    // 0 when the texts are equal without regard to case, below 0 when this
    // text sorts first, above 0 otherwise (comparing the lower-case forms).
    int CompareNoCase(const char* psz) const;

    // The character at nIndex (0-based); 0 when nIndex is outside the text.
    char operator[](int nIndex) const;
    char GetAt(int nIndex) const { return (*this)[nIndex]; }

    int GetLength() const { return m_nLength; }      // characters
    int GetByteLength() const { return m_nLength; }  // bytes of the text, without the terminator
    bool IsEmpty() const { return m_nLength == 0; }
    void Empty();                                   // also frees the buffer
    // True when every character is white space (blank, tab, CR, LF, VT, FF);
    // the empty text holds no other character, so it counts as white space.
    bool IsWhiteSpace() const;

    // Index of the first occurrence from the start, or -1.  An empty text
    // to look for is found at 0.
    int Find(const char* pszSub) const;
    int Find(char ch) const;
    // Index of the first character that is one of those in pszCharSet, or -1.
    int FindOneOf(const char* pszCharSet) const;

    // Parts of the text.  Counts and positions are clamped to the text: a
    // negative count gives the empty text, a count past the end gives what
    // there is, and Mid from a negative position starts at 0.
    LythString Left(int nCount) const;
    LythString Right(int nCount) const;
    LythString Mid(int nFirst) const;
    LythString Mid(int nFirst, int nCount) const;

    void TrimLeft();    // removes leading white space
    void TrimRight();   // removes trailing white space
    void MakeLower();
    void MakeUpper();

    // Reads the text as a decimal integer: optional white space, an optional
    // sign, one or more digits, optional white space, and nothing else, in
    // the range of int.  On success sets nValue and answers true; otherwise
    // sets nValue to 0 and answers false ("12abc", "", "3000000000").
    bool ConvertToInteger(int& nValue) const;

    // printf formatting into the text (the program's C library rules).
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);
    // The same with string resource nFormatID of the program's resource
    // source as the format.  False, with the text emptied, when the resource
    // source holds no such string.
    bool Format(UINT nFormatID, ...);

    // True when the program's resource source (the framework's resource
    // handle: the language resource library once it is loaded) holds string
    // nID, which then becomes the text; false leaves the text unchanged.
    BOOL LoadString(UINT nID);

    // True when the message file of `facility` holds message nNumber, which
    // then becomes the text; false leaves the text unchanged (a missing
    // file, a missing number and an invalid file all answer false).  With a
    // nonzero nFlag the reason of a failure is also written to the debug
    // output.  Callers pass 1 for their user messages and 0 for catalogues
    // that are looked up in bulk.
    BOOL LoadMessage(UINT nNumber, const char* facility, int nFlag);

    // Makes the library ready for every later text; the application object
    // calls it once before any text is loaded.  Nothing in this
    // implementation depends on it (case tables and message files are taken
    // from Win32 and from disk on first use); it stays so that start-up
    // code keeps the order it relies on.
    static void InitializeCoreAndNls();

    // The text as a plain, zero-terminated character text; valid until the
    // LythString changes or ends.  Never null.
    const char* GetString() const { return m_pch ? m_pch : ""; }

    // A copy as the framework's text.
    operator CString() const;

private:
    void Assign(const char* p, int n);
    void Append(const char* p, int n);
    void Reserve(int nCapacity);        // keeps the text
    static int CheckedLength(size_t n); // throws std::bad_alloc past the int range

    char* m_pch;        // null for the empty text without a buffer
    int m_nLength;      // bytes of the text
    int m_nCapacity;    // bytes the buffer can hold besides the terminator
};

// Concatenation: a new text.  The framework's text has overloads of its own
// so that mixing the two string classes is never ambiguous.
LythString operator+(const LythString& a, const LythString& b);
LythString operator+(const LythString& a, const char* b);
LythString operator+(const char* a, const LythString& b);
LythString operator+(const LythString& a, const CString& b);
LythString operator+(const CString& a, const LythString& b);
LythString operator+(const LythString& a, char b);
LythString operator+(char a, const LythString& b);

inline bool operator==(const char* a, const LythString& b) { return b == a; }
inline bool operator!=(const char* a, const LythString& b) { return b != a; }
inline bool operator==(const CString& a, const LythString& b) { return b == a; }
inline bool operator!=(const CString& a, const LythString& b) { return b != a; }

// The archive operators: a LythString is stored exactly as the framework
// stores a CString (length prefix and the bytes), so either can read what
// the other wrote.
CArchive& operator<<(CArchive& ar, const LythString& str);
CArchive& operator>>(CArchive& ar, LythString& str);

#endif
