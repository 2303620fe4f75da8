// kyfc's values: numbers and texts that serve as the binds and defines of
// statements and as the viewer's cell values.
//
// A bind list's k-th value is bound to `:k`; a define list's k-th value
// receives the k-th select-list column of each fetched row.  A define keeps
// its last fetched value, or the value it was made with when no row came.
// NULL reads as 0 or the empty text.
#ifndef KYVA_H
#define KYVA_H

#include "kyel.h"

#include <string>

namespace qelsql {
class Statement;
struct Error;
}  // namespace qelsql

class KYST_String;

// The base of every value.  Compare answers 0 when equal, 1 when this value
// is greater and -1 when it is smaller; values of different kinds compare by
// number when both are numbers, else by their display texts.
class KYVA_Value : public KYEL_Element {
public:
    // The value's name ("" unless set), used in messages.
    const std::string& VariableName() const { return m_name; }
    void SetVariableName(const std::string& name) { m_name = name; }

    KYVA_Value* AsValue() override { return this; }

    virtual int Compare(const KYVA_Value& other) const = 0;
    // The value as text: decimal for numbers, the text itself for texts.
    virtual KYST_String Display() const = 0;
    // True for KYVA_Int and KYVA_Float.
    virtual bool IsNumber() const { return false; }
    // The value as a number (texts: their numeric value, else 0).
    virtual double AsDouble() const = 0;

    // The library's side: bind this value as :n of st, or read column col
    // (0-based) of st's current row into it.  False with err set on failure.
    virtual bool BindTo(qelsql::Statement& st, int n, qelsql::Error* err) const = 0;
    virtual bool ReadFrom(const qelsql::Statement& st, int col, qelsql::Error* err) = 0;

protected:
    // Compare of any two values, as the comment above says.
    static int CompareValues(const KYVA_Value& a, const KYVA_Value& b);

    std::string m_name;
};

// What the two number values share: the value, its accessors, and
// comparing as numbers.
template <typename T> class KYVA_Number : public KYVA_Value {
public:
    explicit KYVA_Number(T value) : m_value(value) {}
    KYVA_Number(const char* name, T value) : m_value(value) { m_name = name; }

    T Get() const { return m_value; }
    void Set(T value) { m_value = value; }
    operator T() const { return m_value; }

    int Compare(const KYVA_Value& other) const override { return CompareValues(*this, other); }
    bool IsNumber() const override { return true; }
    double AsDouble() const override { return m_value; }

protected:
    T m_value;
};

class KYVA_Int : public KYVA_Number<int> {
public:
    explicit KYVA_Int(int value = 0) : KYVA_Number(value) {}
    KYVA_Int(const char* name, int value) : KYVA_Number(name, value) {}

    KYEL_Element* Clone() const override { return new KYVA_Int(*this); }
    KYST_String Display() const override;
    bool BindTo(qelsql::Statement& st, int n, qelsql::Error* err) const override;
    bool ReadFrom(const qelsql::Statement& st, int col, qelsql::Error* err) override;
};

class KYVA_Float : public KYVA_Number<double> {
public:
    explicit KYVA_Float(double value = 0) : KYVA_Number(value) {}
    KYVA_Float(const char* name, double value) : KYVA_Number(name, value) {}

    KYEL_Element* Clone() const override { return new KYVA_Float(*this); }
    // Up to 15 significant digits, without a fraction for whole numbers.
    KYST_String Display() const override;
    bool BindTo(qelsql::Statement& st, int n, qelsql::Error* err) const override;
    bool ReadFrom(const qelsql::Statement& st, int col, qelsql::Error* err) override;
};

#endif
