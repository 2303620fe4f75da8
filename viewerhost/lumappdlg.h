// The host's dialogs: the logon (user, password, service) and About.
#ifndef LUMAPPDLG_H
#define LUMAPPDLG_H

#include "fxdlg.h"
#include "kyst.h"

// The logon dialog.  OK builds m_strLogon as user["/"password]["@"service]
// from the three edits; with an empty user name it shows string 101 and
// stays open on the user name.  Cancel leaves m_strLogon empty.  Each pass
// of the logon loop makes a new one, so it never shows earlier input.
class LumappLoginDlg : public CDialog
{
public:
    LumappLoginDlg();

    void OnOK() override;
    void OnCancel() override;

    KYST_String m_strUser;
    KYST_String m_strPassword;
    KYST_String m_strService;
    KYST_String m_strLogon;
};

class LumappAboutDlg : public CDialog
{
public:
    LumappAboutDlg();
};

#endif
