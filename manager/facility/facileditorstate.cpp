// The editor's global lists and their life.
#include "facileditorstate.h"

#include "facilevent.h"
#include "facileventset.h"
#include "uifdfitemlist.h"

namespace {

// Holds the editor's three global lists, which CreateFacilEditorState allocates empty and
// DeleteFacilEditorState frees together with their contents. The getters hand out the bare
// pointers, which are null outside that span, so callers must allow for null.
CObList* g_pEvents = nullptr;
UIFDFItemList* g_pItems = nullptr;
CObList* g_pEventSets = nullptr;

}  // namespace

CObList* GetFacilEventList()
{
    return g_pEvents;
}

UIFDFItemList* GetFacilItemList()
{
    return g_pItems;
}

CObList* GetFacilEventSetList()
{
    return g_pEventSets;
}

void CreateFacilEditorState()
{
    ASSERT(g_pEvents == nullptr && g_pItems == nullptr && g_pEventSets == nullptr);
    g_pEvents = new CObList;
    g_pItems = new UIFDFItemList;
    g_pEventSets = new CObList;
    SetCurrentEventSet(nullptr);
}

void DeleteFacilEditorState()
{
    // Must run while g_pEvents is still set, because DeleteAllEvents reaches the list through
    // GetFacilEventList.
    DeleteAllEvents();
    delete g_pEvents;
    g_pEvents = nullptr;
    if (g_pItems != nullptr)
        g_pItems->DeleteAll();
    delete g_pItems;
    g_pItems = nullptr;
    DeleteAllEventSets(g_pEventSets);
    delete g_pEventSets;
    g_pEventSets = nullptr;
    SetCurrentEventSet(nullptr);
}
