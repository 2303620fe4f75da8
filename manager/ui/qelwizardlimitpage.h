// The wizard's limit pages: QELWizardLimitPage, their common base, and
// QELWizardUsers (step 4, database users) and QELWizardWaits (step 5, wait
// events).  A page logs on to the traced database with the user and
// password typed on it, in a short session of its own, reads the offered
// entries into lists that every limit page shares, and lets the user
// select the entries the collection is limited to.
//
// Invariants:
//   1. the shared lists and the loaded flag belong to the program: they
//      are emptied when a load starts, when the database product changed
//      (at the next activation of a limit page) and when the last limit
//      page is destroyed;
//   2. in modify mode the list box offers exactly the preset selection
//      (no list was read); the selected entries are then the limit;
//   3. the typed user and password serve one load and are kept nowhere.
//
//   logon controls --Show list (LoadLists succeeds)--> list controls
//   list controls (modify mode) --Modify (1167)--> logon controls
#ifndef QELWIZARDLIMITPAGE_H
#define QELWIZARDLIMITPAGE_H

#include "qellimitlist.h"
#include "qelwizardpage.h"

class QELWizardLimitPage : public QELWizardPage
{
public:
    QELWizardLimitPage(UINT nIDTemplate, UINT nIDHeader, UINT nIDBitmap);
    ~QELWizardLimitPage() override;

    virtual QELLimitList& GetSelection() = 0;
    virtual QELLimitList& GetAvailable() = 0;
    virtual UINT GetHeaderId() const { return m_nIDTitle; }
    virtual UINT GetBitmapId() const { return m_nIDBitmap; }

    // The limit as the page shows it: the preset when never shown;
    // otherwise, with 1117 checked, the selected entries, except that every
    // entry of a list read from the database selected means no limit.  An
    // empty list means no limit.
    QELLimitList& GetSelectionList();
    BOOL HasSelection() { return GetSelection().GetCount() > 0; }
    BOOL IsModifyMode() const { return m_bModifyMode; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // The shared state, for the tests.
    static BOOL IsLoaded();
    static QELUserLimitList& SharedUsers();
    static QELEventLimitList& SharedWaits();

protected:
    void Reset();
    void FillList();
    BOOL LoadLists();
    void ShowControls(const UINT* pIDs, int nShow);
    void EnableControls(const UINT* pIDs, BOOL bEnable);
    LythString GetDatabaseProduct() const;

    afx_msg void OnLimitClicked();
    afx_msg void OnShowListClicked();
    afx_msg void OnSelectAllClicked();
    DECLARE_MESSAGE_MAP()

    BOOL m_bModifyMode;
    BOOL m_bInitialised;
};

class QELWizardUsers : public QELWizardLimitPage
{
public:
    // pPreset: the template collection's users (copied), or null.
    explicit QELWizardUsers(const QELUserLimitList* pPreset);
    QELLimitList& GetSelection() override { return m_selection; }
    QELLimitList& GetAvailable() override { return SharedUsers(); }
    // The wait-events page when it takes part, else 147 (the output page).
    LRESULT OnWizardNext() override;

private:
    QELUserLimitList m_selection;
};

class QELWizardWaits : public QELWizardLimitPage
{
public:
    explicit QELWizardWaits(const QELEventLimitList* pPreset);
    QELLimitList& GetSelection() override { return m_selection; }
    QELLimitList& GetAvailable() override { return SharedWaits(); }

private:
    QELEventLimitList m_selection;
};

#endif
