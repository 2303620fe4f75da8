// QELOleServerItem: the document's embedded server item.  The document has
// nothing to show in a container: the item reports a fixed extent for the
// content aspect and draws nothing.
#ifndef QELOLESERVERITEM_H
#define QELOLESERVERITEM_H

#include "fxole.h"

class QELDoc;

class QELOleServerItem : public COleServerItem
{
    DECLARE_DYNAMIC(QELOleServerItem)
public:
    QELOleServerItem(QELDoc* pDoc, BOOL bAutoDelete);
    ~QELOleServerItem() override;

    QELDoc* GetDocument() const;

    void Serialize(CArchive& ar) override;
    // Mapping mode MM_ANISOTROPIC over 3000 x 3000; draws nothing.
    BOOL OnDraw(CDC* pDC, CSize& rSize) override;
    // 3000 x 3000 HIMETRIC for DVASPECT_CONTENT; other aspects: the base.
    BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) override;

    static const int EXTENT = 3000;
};

#endif
