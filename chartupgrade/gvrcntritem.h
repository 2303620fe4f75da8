// GVRCntrItem: a client item of the chart document (not used by the
// upgrade run).
#ifndef GVRCNTRITEM_H
#define GVRCNTRITEM_H

#include "framework.h"

class GVRDoc;

class GVRCntrItem : public COleClientItem
{
    DECLARE_SERIAL(GVRCntrItem)
public:
    explicit GVRCntrItem(GVRDoc* pContainer = nullptr);
    ~GVRCntrItem() override;

    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override;
    void OnGetItemPosition(CRect& rPosition) override;
    void OnDeactivateUI(BOOL bUndoable) override;
    BOOL CanActivate() override;
    void Serialize(CArchive& ar) override;
};

#endif
