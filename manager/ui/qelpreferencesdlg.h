// The format destination dialogs: QELPreferencesDlg (the stored format
// defaults, edited and saved), QELFormatDlg (the same dialog for one
// Format command: it stores nothing, the caller reads the values) and
// QELAdvancedFormatDlg (the wizard's partial flag and commit interval);
// and ParseConnectString, which splits a typed logon text.
#ifndef QELPREFERENCESDLG_H
#define QELPREFERENCESDLG_H

#include "fxext.h"
#include "lythstring.h"

// Splits a logon typed as user[/password][@service] in strUser: a
// password after "/" replaces strPassword (which is dropped whenever the
// user text holds a "/"), the service is dropped, a leading "/" empties
// the user.  Both texts are trimmed; an empty one becomes two double-quote
// characters.
void ParseConnectString(LythString& strUser, LythString& strPassword);

// Adds the console's database services to the combo box, in the console's
// order; nothing when the console gives none.
void AddConsoleDatabases(HWND hCombo);
// The console's preferred user and password of the service selected in
// combo box nComboID go into the edits nUserID and nPasswordID of pDlg.
void ShowPreferredCredentials(CWnd* pDlg, int nComboID, int nUserID, int nPasswordID);

class QELPreferencesDlg : public CDialog
{
public:
    explicit QELPreferencesDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    BOOL m_bWarn;                   // message 7 for a stored service the console lacks
    CString m_strCommitInterval;
    BOOL m_bPartial;
    CString m_strPassword;
    CString m_strService;
    CString m_strUser;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnOverride();
    afx_msg void OnServiceChanged();
    afx_msg void OnCommitSpin(NMHDR* pNotify, LRESULT* pResult);
    afx_msg LRESULT OnServiceWarning(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

class QELFormatDlg : public QELPreferencesDlg
{
public:
    QELFormatDlg(const LythString& strCaption, CWnd* pParent);

    BOOL OnInitDialog() override;
    // Exchanges the values and closes: nothing is parsed or stored.
    void OnOK() override;

protected:
    LythString m_strCaption;
};

class QELAdvancedFormatDlg : public CDialog
{
public:
    QELAdvancedFormatDlg(const LythString& strCommitInterval, BOOL bPartial, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strCommitInterval;
    BOOL m_bPartial;

protected:
    afx_msg void OnCommitSpin(NMHDR* pNotify, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};

#endif
