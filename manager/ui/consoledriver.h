// ConsoleDriver and ConsoleJobDriver: typed calls of the management
// console's two automation objects, the running console and a console job,
// and the texts a console job carries.
//
// Every method looks its name up at the call (GetIDsOfNames of that one
// name, LOCALE_SYSTEM_DEFAULT; the status is not checked, so a name the
// object does not know fails in the call itself) and invokes it as a
// method through the framework's InvokeHelper.  Nothing is cached.  A
// failed call throws the framework's COleException; an error the
// console's method raises throws COleDispatchException.
#ifndef CONSOLEDRIVER_H
#define CONSOLEDRIVER_H

#include "fxole.h"
#include "lythstring.h"

class CStringList;

// The running console, "ArduneQVXConsole".
class ConsoleDriver : public COleDispatchDriver
{
public:
    // Names of objects of lpszType (under a parent when given) into
    // *pResult (an array of names, or VT_EMPTY).
    BOOL GetObjectList(LPCTSTR lpszType, LPCTSTR lpszParentName, LPCTSTR lpszParentType, BOOL bFlag,
                       VARIANT* pResult);
    // User, password, service and the fourth text of the repository logon.
    // The BSTRs are the caller's to free.
    BOOL GetRepLogonInfo(BSTR* pUser, BSTR* pPassword, BSTR* pService, BSTR* pFourth);
    // Preferred user, password and third text of one object.
    BOOL GetPreferredCredentials(LPCTSTR lpszType, LPCTSTR lpszName, BSTR* pUser, BSTR* pPassword,
                                 BSTR* pThird);
    // Tells the console the program of lpszProgID is ready for its
    // notifications (the queued ones follow).
    BOOL RegisterApplication(LPCTSTR lpszProgID);

protected:
    // The DISPID of lpszName, DISPID_UNKNOWN when the object does not know it.
    DISPID LookUp(LPCTSTR lpszName);
    // Looks lpszName up and invokes it as a method with args, described by
    // pbParamInfo (VTS_ kinds); the method's BOOL answer.  Throws as
    // InvokeHelper does.
    template <typename... Args>
    BOOL CallMethod(LPCTSTR lpszName, const BYTE* pbParamInfo, Args... args)
    {
        BOOL bResult = FALSE;
        InvokeHelper(LookUp(lpszName), DISPATCH_METHOD, VT_BOOL, &bResult, pbParamInfo, args...);
        return bResult;
    }
};

// One console job, "ArduneQvxJob".
class ConsoleJobDriver : public ConsoleDriver
{
public:
    // nJobID 0 for a new job, or a committed job's id (to delete it).
    BOOL Initialize(long nJobID, BOOL bBatch, BOOL bReadOnly);
    // lpszType "NODE"; destinations a VT_ARRAY | VT_BSTR of 2 x n texts.
    BOOL SetDestinationsEx(LPCTSTR lpszType, const VARIANT& destinations);
    // Input files: VT_EMPTY or a one-element VT_ARRAY | VT_BSTR.
    BOOL SetScript(LPCTSTR lpszScript, const VARIANT& inputFiles);
    BOOL SetJobName(LPCTSTR lpszName);
    BOOL SetSchedule(LPCTSTR lpszSchedule);
    BOOL SetNotificationObjectProgID(LPCTSTR lpszProgID);
    BOOL SetCredentials(LPCTSTR lpszUser, LPCTSTR lpszPassword);
    // *pJobID receives the new job's id.
    BOOL Commit(long* pJobID);
    BOOL DeleteJob();
};

// What a console job carries.
//
// The destination node: the first name of discovered equal to strNode
// ignoring case (the console's spelling), else strNode as given.
LythString ConsoleJobDestination(const LythString& strNode, const CStringList& discovered);
// The parameter text: " {{{" parameter "}}}" for each parameter in order.
// With nSecretParam >= 0 the value of that parameter is replaced by
// CONSOLE_JOB_SECRET_MASK (for log lines), which tells nothing of it, not
// even its length or whether it is empty.
LythString ConsoleJobParameterText(const CStringList& params, int nSecretParam = -1);
#define CONSOLE_JOB_SECRET_MASK "********"
// Whether a parameter can travel in a " {{{...}}}" group: it must not hold
// CR, LF or "}}}", any of which could end its group early and let its text
// be read as further parameters.
BOOL ConsoleJobParameterIsSafe(const CString& strParam);

// The last steps of deleting a collection's started job (qelconsole.cpp):
// job, made for the purpose, is initialised with nJobID (batch, read-only)
// and asked to delete it.  Each failure, an automation error included, is
// logged with strCollection and answers FALSE; "Job ... Deleted from Tavo"
// and TRUE on success.
BOOL ConsoleDeleteJob(ConsoleJobDriver& job, const LythString& strCollection, long nJobID);

#endif
