// QELObjectNames: the names of a console GetObjectList answer, which is
// VT_EMPTY (no objects) or a one-dimensional array of VARIANTs (or BSTRs),
// each a name.  The node synchronisation, the discovery dialog and the
// preferences' service list read the console's answers through it.
#ifndef QELOBJECTNAMES_H
#define QELOBJECTNAMES_H

#include <windows.h>
#include <oleauto.h>
#include "fxwide.h"
#include "lythstring.h"

// The names of a GetObjectList answer.  False when the answer is neither
// empty nor an array whose every element reads as a text.
class QELObjectNames
{
public:
    explicit QELObjectNames(VARIANT& answer) : m_answer(answer) {}
    bool IsEmpty() const { return V_VT(&m_answer) == VT_EMPTY; }
    // The element count; -1 when the answer is not a one-dimensional array.
    LONG GetCount() const
    {
        if ((V_VT(&m_answer) & VT_ARRAY) == 0 || V_ARRAY(&m_answer) == nullptr ||
            SafeArrayGetDim(V_ARRAY(&m_answer)) != 1)
            return -1;
        LONG nLower = 0, nUpper = -1;
        if (FAILED(SafeArrayGetLBound(V_ARRAY(&m_answer), 1, &nLower)) ||
            FAILED(SafeArrayGetUBound(V_ARRAY(&m_answer), 1, &nUpper)))
            return -1;
        return nUpper - nLower + 1;
    }
    // Element nIndex (0-based) as narrow text.
    bool GetName(LONG nIndex, LythString& strName) const
    {
        SAFEARRAY* psa = V_ARRAY(&m_answer);
        LONG nLower = 0;
        if (FAILED(SafeArrayGetLBound(psa, 1, &nLower)))
            return false;
        LONG nAt = nLower + nIndex;
        VARIANT element;
        VariantInit(&element);
        VARTYPE vt = V_VT(&m_answer) & VT_TYPEMASK;
        if (vt == VT_VARIANT) {
            if (FAILED(SafeArrayGetElement(psa, &nAt, &element)))
                return false;
        } else if (vt == VT_BSTR) {
            BSTR bstr = nullptr;
            if (FAILED(SafeArrayGetElement(psa, &nAt, &bstr)))
                return false;
            V_VT(&element) = VT_BSTR;
            V_BSTR(&element) = bstr;
        } else {
            return false;
        }
        bool bRead = V_VT(&element) == VT_BSTR;
        if (bRead) {
            strName = FxBstrToNarrow(V_BSTR(&element)).c_str();
        }
        VariantClear(&element);
        return bRead;
    }
private:
    VARIANT& m_answer;
};

#endif
