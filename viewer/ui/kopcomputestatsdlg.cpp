// The Compute Statistics dialog.
#include "kopcomputestatsdlg.h"

#include "kopstatcandidate.h"
#include "qelkop_preproc_res.h"

// Fills the check boxes from the candidates' checked flags and writes the choices back. Box ids
// and list positions run in step: box m_nFirstId + k stands for the candidate at position k + 1. A
// timer started when the dialog opens polls the focus to keep the description current, and ends
// with the window.
BEGIN_MESSAGE_MAP(KopComputeStatsDlg, KopHelpDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

KopComputeStatsDlg::KopComputeStatsDlg(KYLI_List* candidates, CWnd* parent)
    : KopHelpDialog(IDD_KOP_COMPUTE_STATS, parent), m_pCandidates(candidates)
{
}

BOOL KopComputeStatsDlg::OnInitDialog()
{
    KopHelpDialog::OnInitDialog();
    CString text;
    text.LoadString(359);
    KYST_String recommendation(static_cast<LPCTSTR>(text));
    recommendation.InsertCR();
    ::SetDlgItemTextA(m_hWnd, IDC_KOP_RECOMMEND, recommendation.Text());
    int id = m_nFirstId;
    // The id bound ends the loop too, so a sixth candidate gets no box; candidate 3 goes to box
    // 1564.
    for (int i = 1; i <= m_pCandidates->Count() && id <= m_nLastId; ++i, ++id) {
        KopStatCandidate* c = static_cast<KopStatCandidate*>(m_pCandidates->Lookup(i));
        HWND box = ::GetDlgItem(m_hWnd, id);
        ::ShowWindow(box, SW_SHOW);
        ::SetWindowTextA(box, c->m_statName.Text());
        ::CheckDlgButton(m_hWnd, id, c->m_bChecked ? BST_CHECKED : BST_UNCHECKED);
    }
    ::SetFocus(::GetDlgItem(m_hWnd, m_nFirstId));
    m_nTimer = SetTimer(5, 500, NULL);
    return FALSE;   // the focus is set
}

void KopComputeStatsDlg::OnTimer(UINT_PTR nIDEvent)
{
    HWND focus = ::GetFocus();
    int id = focus && ::IsChild(m_hWnd, focus) ? ::GetDlgCtrlID(focus) : 0;
    // Without a focused child the id is 0, below the range, and empties the description as a focus
    // on OK does.
    if (id < m_nFirstId || id > m_nLastId) {
        HWND description = ::GetDlgItem(m_hWnd, IDC_KOP_DESCRIPTION);
        ::SendMessage(description, EM_SETSEL, 0, -1);
        ::SendMessage(description, EM_SCROLLCARET, 0, 0);
        ::SendMessage(description, WM_CLEAR, 0, 0);
        ::SetWindowTextA(description, "");
        m_pDescribed = nullptr;
    } else {
        KopStatCandidate* c = static_cast<KopStatCandidate*>(m_pCandidates->Lookup(id - m_nFirstId + 1));
        // Sets the text only on a change; otherwise every tick would undo the user's scrolling.
        if (c && c != m_pDescribed) {
            m_pDescribed = c;
            ::SetDlgItemTextA(m_hWnd, IDC_KOP_DESCRIPTION, c->m_longDesc.Text());
        }
    }
    KopHelpDialog::OnTimer(nIDEvent);
}

void KopComputeStatsDlg::OnOK()
{
    int id = m_nFirstId;
    for (int i = 1; i <= m_pCandidates->Count() && id <= m_nLastId; ++i, ++id) {
        UINT state = ::IsDlgButtonChecked(m_hWnd, id);
        KopStatCandidate* c = static_cast<KopStatCandidate*>(m_pCandidates->Lookup(i));
        // Any third state leaves the flag as it was.
        if (state == BST_UNCHECKED) c->m_bChecked = 0;
        else if (state == BST_CHECKED) c->m_bChecked = 1;
    }
    KopHelpDialog::OnOK();
}

void KopComputeStatsDlg::OnCancel()
{
    // Runs over the whole list, without the id bound, so candidates without a box are cleared too.
    for (int i = 1; i <= m_pCandidates->Count(); ++i)
        static_cast<KopStatCandidate*>(m_pCandidates->Lookup(i))->m_bChecked = 0;
    KopHelpDialog::OnCancel();
}

void KopComputeStatsDlg::OnDestroy()
{
    if (m_nTimer) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    KopHelpDialog::OnDestroy();
}
