/*
 * Adds the border and sunken edge to the creation styles once the base class has accepted them.
 */
#include "brevct.h"

IMPLEMENT_DYNAMIC(BrevMultiColumnCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(BrevMultiColumnCtrl, CListCtrl)
END_MESSAGE_MAP()

BOOL BrevMultiColumnCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CListCtrl::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_BORDER;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}
