// TavoSchedOCX: the scheduler control's dispatch ids (tavoschedocx.h).
#include "tavoschedocx.h"

// Turns typed calls into dispatch calls on the hosted control: properties go through SetProperty
// and GetProperty, the two schedule methods through InvokeHelper. Create must have succeeded
// first, since before that there is no control to dispatch to.
IMPLEMENT_DYNCREATE(TavoSchedOCX, CWnd)

namespace {

// The control's dispatch interface as the program uses it.
const DISPID DISPID_OPTION_FLAG = 1;
// These ids must match the control's own interface; nothing checks them when the program is built.
const DISPID DISPID_NLS_LANGUAGE = 3;
const DISPID DISPID_READ_ONLY = 4;
const DISPID DISPID_SET_SCHEDULE = 7;
const DISPID DISPID_GET_SCHEDULE = 9;

}  // namespace

TavoSchedOCX::TavoSchedOCX()
{
}

TavoSchedOCX::~TavoSchedOCX()
{
}

const CLSID& TavoSchedOCX::GetClsid()
{
    // {3F6A2C1E-8B4D-4E7A-9C25-71D0B3E8A94F}
    static const CLSID clsid = {0x3f6a2c1e, 0x8b4d, 0x4e7a, {0x9c, 0x25, 0x71, 0xd0, 0xb3, 0xe8, 0xa9, 0x4f}};
    return clsid;
}

BOOL TavoSchedOCX::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                          UINT nID, CCreateContext*)
{
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void TavoSchedOCX::SetOptionFlag(BOOL bOption)
{
    SetProperty(DISPID_OPTION_FLAG, VT_BOOL, bOption);
}

BOOL TavoSchedOCX::GetOptionFlag()
{
    BOOL bResult = FALSE;
    // For VT_BOOL the framework writes a full BOOL, so the target must not be a VARIANT_BOOL.
    GetProperty(DISPID_OPTION_FLAG, VT_BOOL, &bResult);
    return bResult;
}

void TavoSchedOCX::SetNLSLanguage(LPCTSTR lpszLanguage)
{
    SetProperty(DISPID_NLS_LANGUAGE, VT_BSTR, lpszLanguage);
}

CString TavoSchedOCX::GetNLSLanguage()
{
    CString strResult;
    // For VT_BSTR the framework converts the returned text into a CString, so the target must be
    // one and there is no BSTR to free.
    GetProperty(DISPID_NLS_LANGUAGE, VT_BSTR, &strResult);
    return strResult;
}

void TavoSchedOCX::SetReadOnly(BOOL bReadOnly)
{
    SetProperty(DISPID_READ_ONLY, VT_BOOL, bReadOnly);
}

BOOL TavoSchedOCX::GetReadOnly()
{
    BOOL bResult = FALSE;
    GetProperty(DISPID_READ_ONLY, VT_BOOL, &bResult);
    return bResult;
}

BOOL TavoSchedOCX::SetScheduleString(LPCTSTR lpszSchedule)
{
    // The parameter bytes tell InvokeHelper how to read its variable arguments, so they must agree
    // with those passed in number and type.
    static const BYTE params[] = VTS_BSTR;
    BOOL bResult = FALSE;
    InvokeHelper(DISPID_SET_SCHEDULE, DISPATCH_METHOD, VT_BOOL, &bResult, params, lpszSchedule);
    return bResult;
}

BOOL TavoSchedOCX::GetScheduleString(BSTR* pbstrSchedule)
{
    // The BSTR is passed by reference, so on entry it must be null or a valid BSTR, not an
    // uninitialised pointer.
    static const BYTE params[] = VTS_PBSTR;
    BOOL bResult = FALSE;
    InvokeHelper(DISPID_GET_SCHEDULE, DISPATCH_METHOD, VT_BOOL, &bResult, params, pbstrSchedule);
    return bResult;
}
