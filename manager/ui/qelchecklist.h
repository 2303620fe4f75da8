// The check pictures of the dialogs' report lists: picture 7 (chosen) or 8
// (not chosen) of bitmap 180 as each row's image, and the row a click hit.
#ifndef QELCHECKLIST_H
#define QELCHECKLIST_H

#include "fxext.h"

// The image of row nRow.
int QELGetRowImage(const CListCtrl& list, int nRow);
void QELSetRowImage(CListCtrl& list, int nRow, int nImage);
// The first row whose whole rectangle holds point (list coordinates), -1 none.
int QELRowAtPoint(const CListCtrl& list, POINT point);
// Whether some row shows picture 7.
BOOL QELAnyRowChosen(const CListCtrl& list);
// The check pictures as the list's small image list.
void QELAttachCheckImages(CListCtrl& list, CImageList& images);

#endif
