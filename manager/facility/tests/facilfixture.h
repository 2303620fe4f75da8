// The editor's state around each case, with the seam's records cleared,
// and small builders of events and item records.
#ifndef FACILFIXTURE_H
#define FACILFIXTURE_H

#include "qelgtest.h"

#include "facileditorstate.h"
#include "facilevent.h"
#include "facileventset.h"
#include "faciltext.h"
#include "qelseamfakes.h"
#include "uifdfitemlist.h"

#include <string.h>

#include <string>
#include <vector>

class FacilEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        QELSeam::Reset();
        CreateFacilEditorState();
    }
    void TearDown() override { DeleteFacilEditorState(); }

    // A new event of the global list: kind, number, name and the item
    // numbers of its start (or point) and end references.
    static FacilEvent* AddEvent(int nKind, int nNumber, const char* pszName, std::vector<int> start = {},
                                std::vector<int> end = {})
    {
        FacilEvent* pEvent = new FacilEvent;
        pEvent->SetKind(nKind);
        pEvent->SetNumber(nNumber);
        pEvent->SetName(pszName);
        int nStartKind = nKind == FDF_KIND_POINT_EVENT ? FDF_KIND_POINT_REF : FDF_KIND_START_REF;
        for (int n : start)
            pEvent->AddItemRef(n, nStartKind);
        for (int n : end)
            pEvent->AddItemRef(n, FDF_KIND_END_REF);
        AddFacilEvent(pEvent);
        return pEvent;
    }

    // An item record as a file would bring it.
    static FdfItemRecord ItemRecord(int nNumber, const char* pszName, int nType = 3, int nUsage = 1,
                                    const char* pszHeader = nullptr, int nWidth = 10, int nLength = 4, int nFlags = 0,
                                    const char* pszComment = "")
    {
        FdfItemRecord r;
        memset(&r, 0, sizeof r);
        r.nKind = FDF_KIND_ITEM;
        r.nNumber = nNumber;
        r.nDataType = nType;
        r.nUsage = nUsage;
        FacilSetField(r.szName, pszName);
        FacilSetField(r.szColumnHeader, pszHeader ? pszHeader : pszName);
        r.nColumnWidth = nWidth;
        r.nLength = nLength;
        r.nFlags = nFlags;
        FacilSetField(r.szComment, pszComment);
        return r;
    }

    // The numbers of a list of events, in order.
    static std::vector<int> Numbers(const CObList& events)
    {
        std::vector<int> v;
        for (POSITION pos = events.GetHeadPosition(); pos != nullptr;)
            v.push_back(static_cast<FacilEvent*>(events.GetNext(pos))->GetNumber());
        return v;
    }
};

#endif
