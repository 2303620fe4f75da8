// QELWizardFmt: step 8 of the collection wizard, whether and where the
// collection's data is formatted into a database when it completes.
//
// Before the page is shown its values are those of construction: a
// template's destination when it formatted on completion, otherwise the
// stored format defaults (or the repository logon), always with "Yes".
#ifndef QELWIZARDFMT_H
#define QELWIZARDFMT_H

#include "qelwizardpage.h"

class QELWizardFmt : public QELWizardPage
{
    DECLARE_DYNAMIC(QELWizardFmt)
public:
    QELWizardFmt(int nFormatFlag, const LythString& strUser, const LythString& strPassword,
                 const LythString& strService, const LythString& strCommitInterval, int nPartial);

    // The destination: the stored values before the page is shown, the
    // entries (user and password parsed) with "Yes", all empty with "No".
    void GetFormatLogon(LythString& strService, LythString& strUser, LythString& strPassword);
    // "No" (0) when the page is shown with "No"; otherwise "Partial" or
    // "Full" (1) by the partial flag.
    int GetFormatMode(LythString& strMode);
    // Empty once "No" is chosen.
    LythString GetCommitInterval();
    int GetPartialFlag() const { return m_nPartial; }

    // With "Yes": user and password parsed and written back; an empty
    // database is message 8 with the focus in the box, and FALSE.
    BOOL Validate();

    BOOL OnInitDialog() override;
    LRESULT OnWizardNext() override;

protected:
    afx_msg void OnYesClicked();
    afx_msg void OnNoClicked();
    afx_msg void OnOverrideClicked();
    afx_msg void OnDatabaseChosen();
    afx_msg void OnAdvancedClicked();
    DECLARE_MESSAGE_MAP()

private:
    BOOL HasWindow() const;
    BOOL IsYesChecked() const;
    void EnableItems(const int* pIDs, int nCount, BOOL bEnable);
    // The user and password edits through ParseConnectString.
    void ReadLogon(LythString& strUser, LythString& strPassword);

    int m_nFormatFlag;
    LythString m_strUser, m_strPassword, m_strService, m_strFourth;
    LythString m_strCommitInterval;
    int m_nPartial;
};

#endif
