// TavoSchedOCX: the window through which the program hosts the scheduler
// control (platform/scheduler).  It holds no data of its own: it creates
// the control by its class id and reaches the control's properties and
// methods by dispatch id through the framework's calls, which throw
// COleException when a call fails.
#ifndef TAVOSCHEDOCX_H
#define TAVOSCHEDOCX_H

#include "fxext.h"
#include "fxocc.h"
#include "fxole.h"

class TavoSchedOCX : public CWnd
{
    DECLARE_DYNCREATE(TavoSchedOCX)
public:
    TavoSchedOCX();
    ~TavoSchedOCX() override;

    // The scheduler control's class id.
    static const CLSID& GetClsid();

    // Creates the control in place of a window (no persisted state, no
    // storage); the class name is ignored.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL) override;

    // Property 1: set TRUE before, and FALSE after, the read-only switch.
    void SetOptionFlag(BOOL bOption);
    BOOL GetOptionFlag();
    // Property 3: the NLS language text.
    void SetNLSLanguage(LPCTSTR lpszLanguage);
    CString GetNLSLanguage();
    // Property 4: TRUE shows the schedule without editing.
    void SetReadOnly(BOOL bReadOnly);
    BOOL GetReadOnly();
    // Method 7: loads a schedule string; its answer.
    BOOL SetScheduleString(LPCTSTR lpszSchedule);
    // Method 9: the schedule string the user built, as a BSTR the caller
    // frees (the old value of *pbstrSchedule is freed); its answer.
    BOOL GetScheduleString(BSTR* pbstrSchedule);
};

#endif
