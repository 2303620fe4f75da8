// Values (kyva.h, and KYST_String as a value): compare, display, bind and
// define over platform/sql statements.
#include "kyst.h"

#include "qelsql.h"

#include <cstdlib>

#include "kystate.h"

namespace {

int Sign(double a, double b) { return a == b ? 0 : (a > b ? 1 : -1); }

}  // namespace

int KYVA_Value::CompareValues(const KYVA_Value& a, const KYVA_Value& b)
{
    if (a.IsNumber() && b.IsNumber()) return Sign(a.AsDouble(), b.AsDouble());
    const std::string x = a.Display().Str(), y = b.Display().Str();
    const int c = x.compare(y);
    return c == 0 ? 0 : (c > 0 ? 1 : -1);
}

KYST_String KYVA_Int::Display() const { return KYST_String(std::to_string(m_value)); }

bool KYVA_Int::BindTo(qelsql::Statement& st, int n, qelsql::Error* err) const { return st.BindInt(n, m_value, err); }

bool KYVA_Int::ReadFrom(const qelsql::Statement& st, int col, qelsql::Error* err)
{
    double v = 0;
    if (!st.GetNumber(col, &v, err)) return false;
    m_value = static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
    return true;
}

KYST_String KYVA_Float::Display() const { return KYST_String(KyNumberText(m_value)); }

bool KYVA_Float::BindTo(qelsql::Statement& st, int n, qelsql::Error* err) const
{
    return st.BindDouble(n, m_value, err);
}

bool KYVA_Float::ReadFrom(const qelsql::Statement& st, int col, qelsql::Error* err)
{
    return st.GetNumber(col, &m_value, err);
}

int KYST_String::Compare(const KYVA_Value& other) const { return CompareValues(*this, other); }

double KYST_String::AsDouble() const { return std::strtod(m_text.c_str(), nullptr); }

bool KYST_String::BindTo(qelsql::Statement& st, int n, qelsql::Error* err) const
{
    return st.BindText(n, m_text, err);
}

bool KYST_String::ReadFrom(const qelsql::Statement& st, int col, qelsql::Error* err)
{
    // A text column's bytes go into the text's own buffer (no new string
    // per row); anything else, or a number a text column holds, as its text.
    if (st.Column(col).kind == qelsql::Kind::Text && st.GetRaw(col, &m_text, err)) return true;
    err->Clear();
    m_text = st.GetText(col);
    return true;
}
