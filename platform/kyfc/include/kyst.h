// kyfc's text: a narrow string that is also a value (bind, define, cell),
// with the viewer's string resources and "%1"-style formatting.
#ifndef KYST_H
#define KYST_H

#include "kyva.h"

#include <initializer_list>
#include <string>

class KYST_String;

// One argument of KYST_String::Format, made from a text, an integer or a
// double (written as KYVA_Float::Display writes it).
class KYST_Arg {
public:
    KYST_Arg(const char* text) : m_text(text ? text : "") {}
    KYST_Arg(const std::string& text) : m_text(text) {}
    KYST_Arg(const KYST_String& text);
    KYST_Arg(int value);
    KYST_Arg(long value);
    KYST_Arg(double value);
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

class KYST_String : public KYVA_Value {
public:
    KYST_String() = default;
    KYST_String(const char* text) : m_text(text ? text : "") {}
    KYST_String(const std::string& text) : m_text(text) {}

    const char* Text() const { return m_text.c_str(); }
    const char* c_str() const { return m_text.c_str(); }
    const std::string& Str() const { return m_text; }
    int Length() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }

    void Copy(const char* text) { m_text = text ? text : ""; }
    void Copy(const KYST_String& text) { m_text = text.m_text; }
    void Concatenate(const char* text) { m_text += text ? text : ""; }
    void Concatenate(const KYST_String& text) { m_text += text.m_text; }
    void Concatenate(char c) { m_text += c; }
    KYST_String& operator+=(const KYST_String& text) { m_text += text.m_text; return *this; }
    bool operator==(const KYST_String& other) const { return m_text == other.m_text; }
    bool operator!=(const KYST_String& other) const { return m_text != other.m_text; }

    // The first / last count characters (all of them when count is larger,
    // none when it is 0 or less).
    KYST_String Left(int count) const;
    KYST_String Right(int count) const;
    // Index (from 0) of the first occurrence of what at or after start, -1
    // when there is none.
    int Find(const char* what, int start = 0) const;
    // Turns every line feed not already after a carriage return into CR LF.
    void InsertCR();
    // Upper-cases the ASCII letters in place.
    void Upper();
    // Compares without regard to the case of ASCII letters: 0, 1 or -1.
    int CompareNoCase(const KYST_String& other) const;

    // Loads string resource id of the module that calls (the viewer DLL's
    // own strings when the viewer calls it), or of module when given.  The
    // text becomes empty and the answer false when there is no such string.
    bool LoadMessage(unsigned int id);
    bool LoadMessageFrom(void* module, unsigned int id);
    // Fills pattern: "%1" to "%9" stand for the arguments in order, "%%" for
    // one '%'; a number without an argument stays as written.
    void Format(const char* pattern, std::initializer_list<KYST_Arg> args);
    // The same with the pattern loaded as LoadMessage loads it.
    void Format(unsigned int id, std::initializer_list<KYST_Arg> args);

    KYEL_Element* Clone() const override { return new KYST_String(*this); }
    int Compare(const KYVA_Value& other) const override;
    KYST_String Display() const override { return *this; }
    double AsDouble() const override;
    bool BindTo(qelsql::Statement& st, int n, qelsql::Error* err) const override;
    bool ReadFrom(const qelsql::Statement& st, int col, qelsql::Error* err) override;

private:
    std::string m_text;
};

#endif
