// QELAboutDlg: the About box (dialog 100) with the program's version text.
#ifndef QELABOUTDLG_H
#define QELABOUTDLG_H

#include "fxdlg.h"
#include "fxctrl.h"

class QELAboutDlg : public CDialog
{
public:
    explicit QELAboutDlg(CWnd* pParent = NULL);
    BOOL OnInitDialog() override;

protected:
    CStatic m_version;   // control 1141
};

#endif
