// QELOleServerItem: the embedded item that shows nothing.
#include "qeloleserveritem.h"

#include "qeldoc.h"

IMPLEMENT_DYNAMIC(QELOleServerItem, COleServerItem)

QELOleServerItem::QELOleServerItem(QELDoc* pDoc, BOOL bAutoDelete) : COleServerItem(pDoc, bAutoDelete)
{
}

QELOleServerItem::~QELOleServerItem() = default;

QELDoc* QELOleServerItem::GetDocument() const
{
    return static_cast<QELDoc*>(COleServerItem::GetDocument());
}

void QELOleServerItem::Serialize(CArchive& ar)
{
    // Only the embedded item stands for the document; a link holds nothing.
    if (!IsLinkedItem())
        GetDocument()->Serialize(ar);
}

BOOL QELOleServerItem::OnDraw(CDC* pDC, CSize&)
{
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowOrg(0, 0);
    pDC->SetWindowExt(EXTENT, EXTENT);
    return TRUE;
}

BOOL QELOleServerItem::OnGetExtent(DVASPECT nDrawAspect, CSize& rSize)
{
    if (nDrawAspect != DVASPECT_CONTENT)
        return COleServerItem::OnGetExtent(nDrawAspect, rSize);
    rSize = CSize(EXTENT, EXTENT);
    return TRUE;
}
