// QELRecordIO: the small bind and select shapes that the node, installation,
// service and facility definition file records share: texts bound :1.. in
// order with the first (a node name) lower-cased, then optional ints.
#ifndef QELRECORDIO_H
#define QELRECORDIO_H

#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qelobject.h"

#include <deque>
#include <initializer_list>

// Bind variables that stay at their addresses while the list is used.
class QELKeyBinds
{
public:
    // Texts in order; the first is the node name and is bound lower-cased.
    explicit QELKeyBinds(std::initializer_list<LythString> keys, bool bFirstIsNode = true)
    {
        bool bFirst = true;
        for (const LythString& key : keys) {
            m_texts.push_back(key);
            if (bFirst && bFirstIsNode)
                m_texts.back().MakeLower();
            bFirst = false;
            m_binds.AddBind(QELDbValue(m_texts.back()));
        }
    }
    QELKeyBinds& Text(const LythString& str)
    {
        m_texts.push_back(str);
        m_binds.AddBind(QELDbValue(m_texts.back()));
        return *this;
    }
    QELKeyBinds& Int(int n)
    {
        m_ints.push_back(n);
        m_binds.AddBind(QELDbValue(m_ints.back()));
        return *this;
    }
    QELDbBindList& List() { return m_binds; }

private:
    std::deque<LythString> m_texts;
    std::deque<int> m_ints;
    QELDbBindList m_binds;
};

// One int of one row; nValue is written only when a row was read.
inline PimoResult QELSelectInt(const char* pszSQL, QELKeyBinds& binds, int& nValue)
{
    int nFetched = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(nFetched));
    PimoResult result = QELObject::SelectOneRow(pszSQL, &binds.List(), columns);
    if (result.Succeeded())
        nValue = nFetched;
    return result;
}

// One text of one row; strValue is written only when a row was read.
inline PimoResult QELSelectText(const char* pszSQL, QELKeyBinds& binds, LythString& strValue)
{
    LythString strFetched;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(strFetched));
    PimoResult result = QELObject::SelectOneRow(pszSQL, &binds.List(), columns);
    if (result.Succeeded())
        strValue = strFetched;
    return result;
}

// "<what> Failed.\n<error text>\n" (or pszFormat with the error text) to
// the log window and the debugger output.
void QELLogFailure(const char* pszFormat, const PimoResult& result);
// "<pszWhat> Failed.\n<error text>\n" to the log window and the debugger output.
void QELLogStepFailure(const char* pszWhat, const PimoResult& result);
// A line formatted with printf arguments to the log window and the
// debugger output.
void QELLogValues(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

#endif
