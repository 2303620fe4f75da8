// Helpers of the dialog tests: the check pictures of a report list, a
// click on a row as the list reports it, the twin format run of the seed's
// run 1, and the picture of a dialog's client area.
#ifndef QELDLGTESTUTIL_H
#define QELDLGTESTUTIL_H

#include "qelnavfixture.h"

#include "qelchecklist.h"
#include "qelformat.h"
#include "qelnavview.h"
#include "qelstatements.h"

#include <cstdlib>
#include <string>

namespace qeltest {

// "7" or "8" per row, in row order; "-" for another picture.
inline std::string ListPictures(const CListCtrl& list)
{
    std::string s;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        int nImage = QELGetRowImage(list, i);
        s += nImage == QELPIC_CHOSEN ? '7' : nImage == QELPIC_UNCHOSEN ? '8' : '-';
    }
    return s;
}

// NM_CLICK of list nID at the middle of row nRow, sent to its dialog.
inline void SendListClick(CWnd& dlg, CListCtrl& list, int nID, int nRow)
{
    CRect rc;
    ASSERT_TRUE(list.GetItemRect(nRow, &rc, LVIR_BOUNDS));
    NMITEMACTIVATE click = {};
    click.hdr.hwndFrom = list.GetSafeHwnd();
    click.hdr.idFrom = nID;
    click.hdr.code = NM_CLICK;
    click.iItem = nRow;
    click.ptAction = rc.CenterPoint();
    dlg.SendMessage(WM_NOTIFY, nID, (LPARAM)&click);
}

// A third run of col_a with the service, user and column id of run 1; its id.
inline int AddTwinOfRun1(NavTest& test)
{
    int nID = 0;
    EXPECT_TRUE(QELFormat::GetNextID(nID).Succeeded());
    test.Exec(QELSql::FormatRepositoryInsert, {I(nID), I(1), T("07-Dec-2026 09.00.00 AM"), T("scowl"), R("\x05"),
                                               T("onyx"), H(0), I(3)});
    test.Exec(QELSql::FormatSetFormatColID, {I(nID), T("17")});
    return nID;
}

// Shows wnd at the top left and writes its client area (without a window
// manager the caption is not drawn) to QEL_SCREENSHOT_FILE or pszDefault.
inline bool SaveClientPicture(CWnd& wnd, const char* pszDefault)
{
    wnd.SetWindowPos(&CWnd::wndTop, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    ::Sleep(500);   // the X server draws after the window's own painting
    PumpUntilIdle();
    CRect rc;
    wnd.GetClientRect(&rc);
    wnd.ClientToScreen(&rc);
    const char* file = getenv("QEL_SCREENSHOT_FILE");
    return SaveScreenPicture(rc, file ? file : pszDefault);
}

}  // namespace qeltest

#endif
