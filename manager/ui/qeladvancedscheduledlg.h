// QELAdvancedScheduleDlg: "Advanced Scheduling Options" (dialog 157), in
// which the collection wizard's schedule page lets the user build a
// schedule with the scheduler control (control 1001).
//
// DoModal answers IDOK when the user confirmed and the control delivered a
// schedule string, which then replaces GetScheduleString's; IDCANCEL
// otherwise (with message 48 when the control delivered none), and -1 when
// the control cannot be created (the dialog does not open).  The caller's
// string is kept in every case but IDOK.
#ifndef QELADVANCEDSCHEDULEDLG_H
#define QELADVANCEDSCHEDULEDLG_H

#include "fxext.h"
#include "lythstring.h"
#include "tavoschedocx.h"

class QELAdvancedScheduleDlg : public CDialog
{
public:
    QELAdvancedScheduleDlg(const char* pszSchedule, CWnd* pParent);
    ~QELAdvancedScheduleDlg() override;

    const LythString& GetScheduleString() const { return m_strSchedule; }
    TavoSchedOCX& GetScheduler() { return m_ocxScheduler; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    LythString m_strSchedule;       // the caller's, the control's after IDOK
    TavoSchedOCX m_ocxScheduler;    // bound to control 1001
};

#endif
