// GVRCntrItem (gvrcntritem.h).
#include "gvrcntritem.h"

#include "adutrace.h"
#include "gvrdoc.h"

// Ties an embedded OLE object to the chart document: a change repaints the document's views, the
// item sits in a fixed 200 by 200 square, and activation is refused unless the owner is an OLE
// server document that is not in-place active itself.
IMPLEMENT_SERIAL(GVRCntrItem, COleClientItem, 0)

GVRCntrItem::GVRCntrItem(GVRDoc* pContainer) : COleClientItem(pContainer) {}

GVRCntrItem::~GVRCntrItem() = default;

void GVRCntrItem::OnChange(OLE_NOTIFICATION nCode, DWORD dwParam)
{
    COleClientItem::OnChange(nCode, dwParam);
    if (GetDocument() != nullptr) GetDocument()->UpdateAllViews(nullptr);
}

void GVRCntrItem::OnGetItemPosition(CRect& rPosition)
{
    rPosition.SetRect(10, 10, 210, 210);
}

void GVRCntrItem::OnDeactivateUI(BOOL bUndoable)
{
    COleClientItem::OnDeactivateUI(bUndoable);
    // Losing the user interface ends the whole in-place session, not just its menus.
    Deactivate();
}

BOOL GVRCntrItem::CanActivate()
{
    COleDocument* pDoc = GetDocument();
    if (pDoc == nullptr || !pDoc->IsKindOf(RUNTIME_CLASS(COleServerDoc))) {
        AduAssertFailedLine("GVRCITEM", 125);
        return FALSE;
    }
    if (pDoc->IsInPlaceActive()) return FALSE;
    return COleClientItem::CanActivate();
}

void GVRCntrItem::Serialize(CArchive& ar)
{
    COleClientItem::Serialize(ar);
}
