// ConsoleDriver, ConsoleJobDriver and the texts of a console job
// (consoledriver.h).
#include "consoledriver.h"

#include "qelwidetext.h"

DISPID ConsoleDriver::LookUp(LPCTSTR lpszName)
{
    DISPID dispid = DISPID_UNKNOWN;
    if (m_lpDispatch == NULL)
        AfxThrowOleException(E_POINTER);
    QELWideText wideName(lpszName);
    LPOLESTR pName = wideName.GetWide();
    if (pName == NULL)
        AfxThrowMemoryException();
    // The status is not looked at: an unknown name leaves DISPID_UNKNOWN,
    // and the call with it fails as an automation error.
    m_lpDispatch->GetIDsOfNames(IID_NULL, &pName, 1, LOCALE_SYSTEM_DEFAULT, &dispid);
    return dispid;
}

BOOL ConsoleDriver::GetObjectList(LPCTSTR lpszType, LPCTSTR lpszParentName, LPCTSTR lpszParentType, BOOL bFlag,
                                  VARIANT* pResult)
{
    static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_BSTR VTS_BOOL VTS_PVARIANT;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("GetObjectList"), DISPATCH_METHOD, VT_BOOL, &bResult, params, lpszType, lpszParentName,
                 lpszParentType, bFlag, pResult);
    return bResult;
}

BOOL ConsoleDriver::GetRepLogonInfo(BSTR* pUser, BSTR* pPassword, BSTR* pService, BSTR* pFourth)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("GetRepLogonInfo"), DISPATCH_METHOD, VT_BOOL, &bResult, params, pUser, pPassword, pService,
                 pFourth);
    return bResult;
}

BOOL ConsoleDriver::GetPreferredCredentials(LPCTSTR lpszType, LPCTSTR lpszName, BSTR* pUser, BSTR* pPassword,
                                            BSTR* pThird)
{
    static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("GetPreferredCredentials"), DISPATCH_METHOD, VT_BOOL, &bResult, params, lpszType, lpszName,
                 pUser, pPassword, pThird);
    return bResult;
}

BOOL ConsoleDriver::RegisterApplication(LPCTSTR lpszProgID)
{
    static const BYTE params[] = VTS_BSTR;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("RegisterApplication"), DISPATCH_METHOD, VT_BOOL, &bResult, params, lpszProgID);
    return bResult;
}

BOOL ConsoleJobDriver::Initialize(long nJobID, BOOL bBatch, BOOL bReadOnly)
{
    static const BYTE params[] = VTS_I4 VTS_BOOL VTS_BOOL;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("Initialize"), DISPATCH_METHOD, VT_BOOL, &bResult, params, nJobID, bBatch, bReadOnly);
    return bResult;
}

BOOL ConsoleJobDriver::SetDestinationsEx(LPCTSTR lpszType, const VARIANT& destinations)
{
    static const BYTE params[] = VTS_BSTR VTS_VARIANT;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("SetDestinationsEx"), DISPATCH_METHOD, VT_BOOL, &bResult, params, lpszType, &destinations);
    return bResult;
}

BOOL ConsoleJobDriver::SetScript(LPCTSTR lpszScript, const VARIANT& inputFiles)
{
    static const BYTE params[] = VTS_BSTR VTS_VARIANT;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("SetScript"), DISPATCH_METHOD, VT_BOOL, &bResult, params, lpszScript, &inputFiles);
    return bResult;
}

BOOL ConsoleJobDriver::SetJobName(LPCTSTR lpszName)
{
    static const BYTE params[] = VTS_BSTR;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("SetJobName"), DISPATCH_METHOD, VT_BOOL, &bResult, params, lpszName);
    return bResult;
}

BOOL ConsoleJobDriver::SetSchedule(LPCTSTR lpszSchedule)
{
    static const BYTE params[] = VTS_BSTR;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("SetSchedule"), DISPATCH_METHOD, VT_BOOL, &bResult, params, lpszSchedule);
    return bResult;
}

BOOL ConsoleJobDriver::SetNotificationObjectProgID(LPCTSTR lpszProgID)
{
    static const BYTE params[] = VTS_BSTR;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("SetNotificationObjectProgID"), DISPATCH_METHOD, VT_BOOL, &bResult, params, lpszProgID);
    return bResult;
}

BOOL ConsoleJobDriver::SetCredentials(LPCTSTR lpszUser, LPCTSTR lpszPassword)
{
    static const BYTE params[] = VTS_BSTR VTS_BSTR;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("SetCredentials"), DISPATCH_METHOD, VT_BOOL, &bResult, params, lpszUser, lpszPassword);
    return bResult;
}

BOOL ConsoleJobDriver::Commit(long* pJobID)
{
    static const BYTE params[] = VTS_PI4;
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("Commit"), DISPATCH_METHOD, VT_BOOL, &bResult, params, pJobID);
    return bResult;
}

BOOL ConsoleJobDriver::DeleteJob()
{
    BOOL bResult = FALSE;
    InvokeHelper(LookUp("DeleteJob"), DISPATCH_METHOD, VT_BOOL, &bResult, (const BYTE*)VTS_NONE);
    return bResult;
}

LythString ConsoleJobDestination(const LythString& strNode, const CStringList& discovered)
{
    for (POSITION pos = discovered.GetHeadPosition(); pos != NULL;)
    {
        const CString& strName = discovered.GetNext(pos);
        if (strNode.CompareNoCase(strName) == 0)
            return LythString(strName);
    }
    return strNode;
}

LythString ConsoleJobParameterText(const CStringList& params, int nSecretParam)
{
    LythString strText;
    int nIndex = 0;
    for (POSITION pos = params.GetHeadPosition(); pos != NULL; ++nIndex)
    {
        const CString& strParam = params.GetNext(pos);
        strText += " {{{";
        if (nIndex == nSecretParam)
            strText += LythString('*', strParam.GetLength());
        else
            strText += strParam;
        strText += "}}}";
    }
    return strText;
}

BOOL ConsoleJobParameterIsSafe(const CString& strParam)
{
    return strParam.FindOneOf("\r\n") < 0 && strParam.Find("}}}") < 0;
}
