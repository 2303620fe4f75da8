/*
 * Keeps a row's chosen state in the list control itself, as the image index of its first column,
 * so that reading, setting and searching for a check mark go through the same list item.
 */
#include "qelchecklist.h"

#include "qelnavview.h"

int QELGetRowImage(const CListCtrl& list, int nRow)
{
    LVITEM item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    list.GetItem(&item);
    return item.iImage;
}

void QELSetRowImage(CListCtrl& list, int nRow, int nImage)
{
    list.SetItem(nRow, 0, LVIF_IMAGE, nullptr, nImage, 0, 0, 0);
}

int QELRowAtPoint(const CListCtrl& list, POINT point)
{
    const int nRows = list.GetItemCount();
    for (int i = 0; i < nRows; ++i) {
        CRect rc;
        if (list.GetItemRect(i, &rc, LVIR_BOUNDS) && rc.PtInRect(point))
            return i;
    }
    return -1;
}

BOOL QELAnyRowChosen(const CListCtrl& list)
{
    const int nRows = list.GetItemCount();
    for (int i = 0; i < nRows; ++i)
        if (QELGetRowImage(list, i) == QELPIC_CHOSEN)
            return TRUE;
    return FALSE;
}

// The control stores just the handle of the image list, so the caller must keep images alive for
// as long as list draws its rows.
void QELAttachCheckImages(CListCtrl& list, CImageList& images)
{
    images.Create(QELNAV_BITMAP, QELNAV_PICTURE_WIDTH, QELNAV_IMAGE_GROWTH, QELNAV_TRANSPARENT);
    list.SetImageList(&images, LVSIL_SMALL);
}
