// ConsoleDriver, ConsoleJobDriver and the texts of a console job
// (consoledriver.h).
#include "consoledriver.h"

#include "qelwidetext.h"

// Each wrapper here hands CallMethod a method name, a static VTS_ parameter table and its own
// arguments. CallMethod asks LookUp for the name's DISPID and InvokeHelper makes the call.
// InvokeHelper reads the arguments by that table, so a table's kinds must match the arguments in
// number, order and type; the compiler does not check this. The free functions at the end touch no
// automation object and only build or test the texts a job carries.
DISPID ConsoleDriver::LookUp(LPCTSTR lpszName)
{
    DISPID dispid = DISPID_UNKNOWN;
    // Without an attached object there is nothing to ask, so this throws before the pointer is
    // used below.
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
    // InvokeHelper takes a VTS_BSTR argument as an ordinary string pointer and makes the BSTR
    // itself, so the LPCTSTRs pass as they are.
    static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_BSTR VTS_BOOL VTS_PVARIANT;
    return CallMethod("GetObjectList", params, lpszType, lpszParentName, lpszParentType, bFlag, pResult);
}

BOOL ConsoleDriver::GetRepLogonInfo(BSTR* pUser, BSTR* pPassword, BSTR* pService, BSTR* pFourth)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR;
    return CallMethod("GetRepLogonInfo", params, pUser, pPassword, pService, pFourth);
}

BOOL ConsoleDriver::GetPreferredCredentials(LPCTSTR lpszType, LPCTSTR lpszName, BSTR* pUser, BSTR* pPassword,
                                            BSTR* pThird)
{
    static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR;
    return CallMethod("GetPreferredCredentials", params, lpszType, lpszName, pUser, pPassword, pThird);
}

BOOL ConsoleDriver::RegisterApplication(LPCTSTR lpszProgID)
{
    static const BYTE params[] = VTS_BSTR;
    return CallMethod("RegisterApplication", params, lpszProgID);
}

BOOL ConsoleJobDriver::Initialize(long nJobID, BOOL bBatch, BOOL bReadOnly)
{
    static const BYTE params[] = VTS_I4 VTS_BOOL VTS_BOOL;
    return CallMethod("Initialize", params, nJobID, bBatch, bReadOnly);
}

BOOL ConsoleJobDriver::SetDestinationsEx(LPCTSTR lpszType, const VARIANT& destinations)
{
    static const BYTE params[] = VTS_BSTR VTS_VARIANT;
    // VTS_VARIANT stands for a pointer to a VARIANT, hence the address of the reference.
    return CallMethod("SetDestinationsEx", params, lpszType, &destinations);
}

BOOL ConsoleJobDriver::SetScript(LPCTSTR lpszScript, const VARIANT& inputFiles)
{
    static const BYTE params[] = VTS_BSTR VTS_VARIANT;
    return CallMethod("SetScript", params, lpszScript, &inputFiles);
}

BOOL ConsoleJobDriver::SetJobName(LPCTSTR lpszName)
{
    static const BYTE params[] = VTS_BSTR;
    return CallMethod("SetJobName", params, lpszName);
}

BOOL ConsoleJobDriver::SetSchedule(LPCTSTR lpszSchedule)
{
    static const BYTE params[] = VTS_BSTR;
    return CallMethod("SetSchedule", params, lpszSchedule);
}

BOOL ConsoleJobDriver::SetNotificationObjectProgID(LPCTSTR lpszProgID)
{
    static const BYTE params[] = VTS_BSTR;
    return CallMethod("SetNotificationObjectProgID", params, lpszProgID);
}

BOOL ConsoleJobDriver::SetCredentials(LPCTSTR lpszUser, LPCTSTR lpszPassword)
{
    static const BYTE params[] = VTS_BSTR VTS_BSTR;
    return CallMethod("SetCredentials", params, lpszUser, lpszPassword);
}

BOOL ConsoleJobDriver::Commit(long* pJobID)
{
    static const BYTE params[] = VTS_PI4;
    return CallMethod("Commit", params, pJobID);
}

BOOL ConsoleJobDriver::DeleteJob()
{
    // The empty table matches the empty argument list.
    return CallMethod("DeleteJob", (const BYTE*)VTS_NONE);
}

// With "NODEA" in discovered, "nodea" answers "NODEA"; an empty list gives strNode back.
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

// For parameters "a" and "b" with nSecretParam 1 the text is " {{{a}}} {{{********}}}". An empty
// parameter still gets its group, " {{{}}}", so later ones keep their places.
LythString ConsoleJobParameterText(const CStringList& params, int nSecretParam)
{
    LythString strText;
    int nIndex = 0;
    for (POSITION pos = params.GetHeadPosition(); pos != NULL; ++nIndex)
    {
        const CString& strParam = params.GetNext(pos);
        strText += " {{{";
        // nIndex starts at 0, so the default of -1 matches no parameter and masks nothing.
        if (nIndex == nSecretParam)
            strText += CONSOLE_JOB_SECRET_MASK;
        else
            strText += strParam;
        strText += "}}}";
    }
    return strText;
}

BOOL ConsoleJobParameterIsSafe(const CString& strParam)
{
    // Both searches answer -1 when nothing is found. "a}}b" passes, "a}}}b" does not, and an empty
    // parameter passes.
    return strParam.FindOneOf("\r\n") < 0 && strParam.Find("}}}") < 0;
}
