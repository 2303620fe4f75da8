// Small helpers of the editor's list boxes.
#ifndef FACILUISELECTION_H
#define FACILUISELECTION_H

#include "fxctrl.h"
#include "lythstring.h"

#include <vector>

// The indexes of a multiple-selection list box's selected entries, in
// ascending order; the buffer is sized from the selection count.
std::vector<int> FacilSelectedIndexes(const CListBox& list);
// The text of an entry.
LythString FacilListText(const CListBox& list, int nIndex);
// The text of a single-selection list box's selected entry; empty and
// nIndex -1 when none is selected.
LythString FacilSelectedText(const CListBox& list, int& nIndex);

#endif
