// Dialog data exchange: CDataExchange and the DDX_ and DDV_ routines.
//
// Numbers are read strictly: the whole text, blanks around it aside, must
// be one number of the member's type (within its range); anything else is
// refused with the framework's prompt rather than read as a part or a 0.
#include "fxw_state.h"

#include <errno.h>
#include <float.h>
#include <limits.h>
#include <stdlib.h>

// Moves values between a dialog's members and its controls, from controls to members when
// m_bSaveAndValidate is TRUE and the other way when it is FALSE. A DDX_ routine finds its control
// through PrepareCtrl or PrepareEditCtrl, which record it in the CDataExchange. The DDV_ routines
// take no control ID and rely on that record, so each has to follow the DDX_ call for its own
// member directly. Refused input goes through FailWithPrompt to Fail, which leaves by an
// exception, so the exchanges after it do not run.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL), m_bEditLastControl(FALSE)
{
}

// A missing control ends the exchange by an exception, so callers use the returned handle
// untested. The edit flag is cleared on each call: left over from an earlier edit, it would make
// Fail and DDV_MaxChars send edit messages to another kind of control.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    if (hWndCtrl == NULL)
    {
        TRACE("data exchange: no control with id %d\n", nIDC);
        ASSERT(FALSE);
        AfxThrowUserException();
    }
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Throws in both directions and so does not return to its caller. The focus moves only while
// saving, when the user has an entry to correct.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl != NULL)
    {
        ::SetFocus(m_hWndLastControl);
        // The range 0 to -1 selects the whole text, so the next typing replaces the refused entry.
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// ---- helpers ----------------------------------------------------------------------

static CString GetText(HWND hWnd)
{
    CString str;
    // The reported length may be larger than the real one, so ReleaseBuffer below sets the
    // string's length again from its terminator. The extra character passed to GetWindowText is
    // room for that terminator.
    int nLen = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, str.GetBufferSetLength(nLen), nLen + 1);
    str.ReleaseBuffer();
    return str;
}

// Sets the text only when it differs, so the control does not repaint (or
// notify) for nothing.
static void SetText(HWND hWnd, LPCTSTR lpszNew)
{
    if (GetText(hWnd) != lpszNew)
        ::SetWindowText(hWnd, lpszNew);
}

// Shows prompt nIDPrompt (%1 and %2 filled in) and fails the exchange.
[[noreturn]] static void FailWithPrompt(CDataExchange* pDX, UINT nIDPrompt, LPCTSTR lpsz1 = NULL,
                                        LPCTSTR lpsz2 = NULL)
{
    CString strFormat = FxLoadStringOr(nIDPrompt, FxBuiltInPrompt(nIDPrompt));
    CString strPrompt;
    FxFormat2(strPrompt, strFormat, lpsz1, lpsz2);
    // The box is modal and must come before Fail: the focus that Fail sets then stays on the
    // control once the box has closed.
    AfxMessageBox(strPrompt, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

static bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// Parses the whole of lpsz (blanks around it allowed) as a signed decimal
// in [minVal, maxVal]; false when it is not one.
static bool ParseSigned(LPCTSTR lpsz, long long minVal, long long maxVal, long long* pValue)
{
    while (IsBlank(*lpsz))
        ++lpsz;
    if (*lpsz == '\0')
        return false;
    char* pEnd = NULL;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    long long value = strtoll(lpsz, &pEnd, 10);
    // pEnd stays at lpsz when no digits were found, as with "abc". For "12abc" it stops at the
    // 'a', which the end-of-text test below refuses.
    if (pEnd == lpsz || errno == ERANGE)
        return false;
    while (IsBlank(*pEnd))
        ++pEnd;
    // The wide type lets the range be tested before narrowing: "3000000000" parses, but lies above
    // INT_MAX (2147483647) and is refused instead of cut down. The output is written only on
    // success.
    if (*pEnd != '\0' || value < minVal || value > maxVal)
        return false;
    *pValue = value;
    return true;
}

// Works like ParseSigned with a lower limit of 0. A leading plus is accepted, so "+7" gives 7.
static bool ParseUnsigned(LPCTSTR lpsz, unsigned long long maxVal, unsigned long long* pValue)
{
    while (IsBlank(*lpsz))
        ++lpsz;
    // strtoull would accept a minus sign and wrap the value around.
    if (*lpsz == '\0' || *lpsz == '-')
        return false;
    char* pEnd = NULL;
    errno = 0;
    unsigned long long value = strtoull(lpsz, &pEnd, 10);
    if (pEnd == lpsz || errno == ERANGE)
        return false;
    while (IsBlank(*pEnd))
        ++pEnd;
    // For a UINT the largest accepted text is "4294967295"; "4294967296" still parses but is
    // refused here.
    if (*pEnd != '\0' || value > maxVal)
        return false;
    *pValue = value;
    return true;
}

// Takes the notations strtod knows, so "1.5e3" gives 1500. Limits narrower than a double's are
// left to TextReal.
static bool ParseReal(LPCTSTR lpsz, double* pValue)
{
    while (IsBlank(*lpsz))
        ++lpsz;
    if (*lpsz == '\0')
        return false;
    char* pEnd = NULL;
    errno = 0;
    double value = strtod(lpsz, &pEnd);
    if (pEnd == lpsz || errno == ERANGE)
        return false;
    while (IsBlank(*pEnd))
        ++pEnd;
    if (*pEnd != '\0')
        return false;
    *pValue = value;
    return true;
}

// ---- DDX_Text ------------------------------------------------------------------------

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = GetText(hWndCtrl);
    else
        SetText(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        // Set only when the parse succeeds. On failure FailWithPrompt throws, so the member keeps
        // its old value.
        long long n;
        if (!ParseSigned(GetText(hWndCtrl), INT_MIN, INT_MAX, &n))
            FailWithPrompt(pDX, AFX_IDP_PARSE_INT);
        value = (int)n;
    }
    else
    {
        CString str;
        str.Format("%d", value);
        SetText(hWndCtrl, str);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        unsigned long long n;
        if (!ParseUnsigned(GetText(hWndCtrl), UINT_MAX, &n))
            FailWithPrompt(pDX, AFX_IDP_PARSE_UINT);
        value = (UINT)n;
    }
    else
    {
        CString str;
        // The unsigned format shows 3000000000 as it is; "%d" would show a negative number, which
        // ParseUnsigned would refuse on the way back.
        str.Format("%u", value);
        SetText(hWndCtrl, str);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        long long n;
        // A long has 32 bits on Windows, so this accepts the same range as the int version and
        // shares its prompt.
        if (!ParseSigned(GetText(hWndCtrl), LONG_MIN, LONG_MAX, &n))
            FailWithPrompt(pDX, AFX_IDP_PARSE_INT);
        value = (long)n;
    }
    else
    {
        CString str;
        str.Format("%ld", value);
        SetText(hWndCtrl, str);
    }
}

// Serves both float and double. nDigits limits the digits shown, and maxMagnitude is the largest
// value the member's own type can hold.
static void TextReal(CDataExchange* pDX, int nIDC, double& value, int nDigits, double maxMagnitude)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        double d;
        // For a float, "1e39" is a fine double but exceeds FLT_MAX (about 3.4e38), so it is
        // refused before the caller's cast could overflow. For a double this test still refuses
        // "inf".
        if (!ParseReal(GetText(hWndCtrl), &d) || d > maxMagnitude || d < -maxMagnitude)
            FailWithPrompt(pDX, AFX_IDP_PARSE_REAL);
        value = d;
    }
    else
    {
        CString str;
        // FLT_DIG is 6: a float 0.1 widened to double is about 0.100000001, and six significant
        // digits show it as 0.1 again.
        str.Format("%.*g", nDigits, value);
        SetText(hWndCtrl, str);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    // The exchange runs on a double copy. When TextReal throws, the copy back is skipped and the
    // member is untouched; when showing, float to double and back gives the same value.
    double d = value;
    TextReal(pDX, nIDC, d, FLT_DIG, FLT_MAX);
    value = (float)d;
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    TextReal(pDX, nIDC, value, DBL_DIG, DBL_MAX);
}

// ---- buttons -----------------------------------------------------------------------------

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        // The states are 0 unchecked, 1 checked and 2 indeterminate, the last for three-state
        // boxes.
        value = (int)::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0);
    }
    else
    {
        if (value < 0 || value > 2)
        {
            TRACE("DDX_Check: value %d is no check state; unchecked\n", value);
            // This corrects the caller's member as well as what is shown.
            value = 0;
        }
        ::SendMessage(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
    }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // nIDC must name the first button of the group, the one with WS_GROUP; starting further on
    // would shift the indices.
    ASSERT(::GetWindowLongPtr(hWndCtrl, GWL_STYLE) & WS_GROUP);
    // Stays -1 when no button of the group is checked. On the way out, -1 matches no index and so
    // unchecks them all.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from nIDC up to the next control with WS_GROUP; only
    // radio buttons count.
    int iButton = 0;
    // The test comes last because the first control has WS_GROUP itself and would end the loop at
    // once.
    do
    {
        if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        {
            if (pDX->m_bSaveAndValidate)
            {
                if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0)
                    value = iButton;
            }
            else
            {
                ::SendMessage(hWndCtrl, BM_SETCHECK, iButton == value, 0);
            }
            // Counts radio buttons only, in z-order: for radio, label, radio the two buttons have
            // the indices 0 and 1.
            iButton++;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != NULL && !(::GetWindowLongPtr(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The exchange runs again on each later save or show, while the binding is needed once. This
    // early return also leaves the recorded last control as it was.
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
    {
        TRACE("DDX_Control: control %d is bound to another object already\n", nIDC);
        ASSERT(FALSE);
        AfxThrowUserException();
    }
}

// ---- combo boxes and list boxes -------------------------------------------------------------

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    // CB_SELECTSTRING below searches from the top, because of the -1, for an entry that begins
    // with the text, ignoring case: "Red" selects "Redwood" if that comes first. DDX_CBStringExact
    // matches whole entries.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        // The edit's text, or for a drop-down list the selected entry.
        value = GetText(hWndCtrl);
    }
    else if (::SendMessage(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == CB_ERR)
    {
        // Not in the list: the edit shows the text (a drop-down list
        // ignores it).
        SetText(hWndCtrl, value);
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = GetText(hWndCtrl);
    }
    else
    {
        // Compares whole entries but still ignores case. It only finds the entry, so selecting it
        // takes the separate CB_SETCURSEL.
        LRESULT i = ::SendMessage(hWndCtrl, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
        if (i == CB_ERR)
            SetText(hWndCtrl, value);
        else
            ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)i, 0);
    }
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // No selection reads as CB_ERR, which is -1, and setting -1 clears the selection, so "nothing
    // selected" survives both directions.
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
    else
        ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // As with the combo box, -1 stands for no selection in both directions.
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
    else
        ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

static CString ListBoxText(HWND hWndCtrl, int nIndex)
{
    CString str;
    int nLen = (int)::SendMessage(hWndCtrl, LB_GETTEXTLEN, nIndex, 0);
    // An empty entry gives 0 and a bad index LB_ERR (-1); both return an empty string without
    // asking for the text.
    if (nLen > 0)
    {
        ::SendMessage(hWndCtrl, LB_GETTEXT, nIndex, (LPARAM)str.GetBufferSetLength(nLen));
        str.ReleaseBuffer();
    }
    return str;
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        int nIndex = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
        // Without a selection the member becomes empty instead of keeping its old text.
        value = nIndex != LB_ERR ? ListBoxText(hWndCtrl, nIndex) : CString();
    }
    else if (::SendMessage(hWndCtrl, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == LB_ERR)
    {
        ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        int nIndex = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
        value = nIndex != LB_ERR ? ListBoxText(hWndCtrl, nIndex) : CString();
    }
    else
    {
        // Unlike the prefix search of DDX_LBString, this needs the whole entry to match. When
        // nothing does, -1 clears the old selection, so the list does not show an entry that
        // differs from the member.
        LRESULT i = ::SendMessage(hWndCtrl, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
        ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)(i == LB_ERR ? -1 : i), 0);
    }
}

// ---- DDV -------------------------------------------------------------------------------------------

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    // Needed although the control gets a limit below: that limit holds for what the user types,
    // not for text the program sets. With nChars 10, ten characters pass and eleven are refused.
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars)
    {
        CString strMax;
        strMax.Format("%d", nChars);
        FailWithPrompt(pDX, AFX_IDP_PARSE_STRING_SIZE, strMax);
    }
    // Reached in both directions, so the limit is already in place when the dialog is first
    // filled.
    HWND hWndCtrl = pDX->m_hWndLastControl;
    if (hWndCtrl == NULL)
        return;
    // The control itself then refuses longer texts.
    if (pDX->m_bEditLastControl)
    {
        ::SendMessage(hWndCtrl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
    else
    {
        char szClass[16] = "";
        ::GetClassNameA(hWndCtrl, szClass, sizeof(szClass));
        // Combo boxes are prepared through PrepareCtrl and so lack the edit flag; the class name,
        // compared without case, tells them apart. Other controls get no limit.
        if (lstrcmpiA(szClass, "ComboBox") == 0)
            ::SendMessage(hWndCtrl, CB_LIMITTEXT, (WPARAM)nChars, 0);
    }
}

template <class T>
static void MinMaxSigned(CDataExchange* pDX, T value, T minVal, T maxVal)
{
    // While showing, a value out of range is only traced, since failing would stop the dialog from
    // being filled because of a value the user has not entered.
    if (!pDX->m_bSaveAndValidate)
    {
        if (value < minVal || value > maxVal)
            TRACE("data exchange: the value shown lies outside its range\n");
        return;
    }
    // Both limits belong to the range: for 1 to 10, 10 passes and 11 brings up the prompt with "1"
    // and "10".
    if (value < minVal || value > maxVal)
    {
        CString strMin, strMax;
        strMin.Format("%lld", (long long)minVal);
        strMax.Format("%lld", (long long)maxVal);
        FailWithPrompt(pDX, AFX_IDP_PARSE_INT_RANGE, strMin, strMax);
    }
}

template <class T>
static void MinMaxUnsigned(CDataExchange* pDX, T value, T minVal, T maxVal)
{
    if (!pDX->m_bSaveAndValidate)
    {
        if (value < minVal || value > maxVal)
            TRACE("data exchange: the value shown lies outside its range\n");
        return;
    }
    if (value < minVal || value > maxVal)
    {
        CString strMin, strMax;
        // Unsigned formatting keeps large limits readable, such as 4294967295.
        strMin.Format("%llu", (unsigned long long)minVal);
        strMax.Format("%llu", (unsigned long long)maxVal);
        FailWithPrompt(pDX, AFX_IDP_PARSE_INT_RANGE, strMin, strMax);
    }
}

static void MinMaxReal(CDataExchange* pDX, double value, double minVal, double maxVal, int nDigits)
{
    if (!pDX->m_bSaveAndValidate)
    {
        if (value < minVal || value > maxVal)
            TRACE("data exchange: the value shown lies outside its range\n");
        return;
    }
    if (value < minVal || value > maxVal)
    {
        CString strMin, strMax;
        // The limits are shown with as many digits as TextReal shows for the member's type, so the
        // prompt matches the control's notation.
        strMin.Format("%.*g", nDigits, minVal);
        strMax.Format("%.*g", nDigits, maxVal);
        FailWithPrompt(pDX, AFX_IDP_PARSE_REAL_RANGE, strMin, strMax);
    }
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    MinMaxSigned(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    MinMaxSigned(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    MinMaxUnsigned(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal)
{
    // Value and limits widen from float to double alike and exactly, so a value equal to a limit
    // still passes.
    MinMaxReal(pDX, value, minVal, maxVal, FLT_DIG);
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    MinMaxReal(pDX, value, minVal, maxVal, DBL_DIG);
}
