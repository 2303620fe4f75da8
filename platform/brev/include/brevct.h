// BrevMultiColumnCtrl: the maker's multi-column list control, the base of
// the report lists of the data viewer and its standalone host.
//
// It is a list-view control (the framework's CListCtrl) whose creation asks
// for a thin border and the sunken client edge; a derived list that wants a
// flat look clears them again in its own PreCreateWindow after calling this
// one.  It adds nothing else: rows, columns, notifications and owner drawing
// are the list view's own.
#ifndef BREVCT_H
#define BREVCT_H

#include "fxctrl.h"

class BrevMultiColumnCtrl : public CListCtrl
{
    DECLARE_DYNAMIC(BrevMultiColumnCtrl)
public:
    BrevMultiColumnCtrl() {}

    // Adds WS_BORDER to the style and WS_EX_CLIENTEDGE to the extended style.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    DECLARE_MESSAGE_MAP()
};

#endif
