// Storage of multi-views and their data views in the repository.
#include "kopmultiview.h"

#include "kopcollection.h"
#include "kopdataview.h"
#include "kopevent.h"
#include "kopitem.h"
#include "koplist.h"
#include "kopmessage.h"
#include "kopsqlstatsview.h"
#include "kydb.h"
#include "kyex.h"

#include <vector>

namespace {

// Every multi-view the viewer saves goes into this category.
const int kSavedViewCategory = 100;

// The value a sequence gave the INSERT just run in txn.  A sequence that
// answers nothing fails the save (KYEX_Exception): rows that name no id
// would be lost to every reader.
int ReadCurrval(KYDB_Txn& txn, const char* sql)
{
    KYVA_Int id;
    KYLI_List defines;
    defines.Append(&id);
    // CURRVAL answers per session, so another user's save at the same moment cannot change the
    // number, but it is defined only after NEXTVAL has run in that session. The INSERT must
    // therefore come first, through the same txn.
    if (txn.Select(sql, nullptr, &defines) != KY_STATUS_OK)
        throw KYEX_Exception(KY_STATUS_FAILED, "The identifier of the new stored data view could not be read.");
    return id.Get();
}

}  // namespace

// Copies the record's fields only; the list of data views starts empty. A nonzero viewsLoaded
// makes LoadDataViews return at once, so pass 0 when the views are still to be read from the
// repository.
KopMultiView::KopMultiView(const KopMultiViewRecord& record, int viewsLoaded)
    : KopMultiViewRecord(record.m_multiViewId, record.m_viewName, record.m_viewDescription, record.m_fullViewDesc,
                         record.m_parentEventNum, record.m_stateMask, record.m_viewType, record.m_pCollection,
                         record.m_facilityNumber, record.m_vendor, record.m_minFacilityVersion),
      m_bViewsLoaded(viewsLoaded)
{
}

// Starts a multi-view that has no row yet: id 0 and blank identity fields. CopyIdentity can fill
// the name and facility from a data view, and Save assigns the id.
KopMultiView::KopMultiView(KopCollection* collection, int viewsLoaded)
    : KopMultiViewRecord(KYVA_Int(0), "", "", "", KYVA_Int(0), KYVA_Int(0), KYVA_Int(0), collection, KYVA_Int(0),
                         KYVA_Int(0), ""),
      m_bViewsLoaded(viewsLoaded)
{
}

KopMultiView::~KopMultiView()
{
    KopDeleteAll(m_dataViews);
}

// Takes ownership: the destructor deletes every view in the list, so a view must be on the heap
// and be added only once.
void KopMultiView::AddDataView(KopDataView* view)
{
    view->m_pOwner = this;
    m_dataViews.Append(view);
}

// The name is copied in any case. Without an event the facility number, vendor and version keep
// their previous values, and Save stores those.
void KopMultiView::CopyIdentity(KopDataView* view)
{
    m_viewName.Copy(view->m_name);
    if (!view->m_pEvent) return;
    const KopFacility* facility = view->m_pEvent->GetFacility();
    m_facilityNumber.Set(facility->m_facilityNumber.Get());
    m_vendor.Set(facility->m_vendor.Get());
    m_minFacilityVersion.Copy(facility->m_facilityVersion);
}

// Works in two steps: first all ids are collected, then one data view is loaded per id. The answer
// is 1 once at least one view has loaded. If none did, the flag stays 0 and the next call queries
// again.
int KopMultiView::LoadDataViews()
{
    // The ids in the order the views were saved, so the window shows them
    // in that order again.
    static const KYST_String mapSql(
        "SELECT DISTINCT QEL_VIEW_ID FROM QEL_MULTI_VIEW_MAP WHERE MULTI_VIEW_ID = :1 ORDER BY QEL_VIEW_ID");
    // Besides saving a query, this keeps the deletion below away from views that already count as
    // loaded.
    if (m_bViewsLoaded) return 1;
    KopDeleteAll(m_dataViews);
    std::vector<int> ids;
    try {
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Repository());
        KYVA_Int id;
        KYLI_List binds, defines;
        binds.Append(&m_multiViewId);
        defines.Append(&id);
        KYDB_Stream* stream = txn.OpenStream(mapSql, &binds, &defines);
        while (stream->Fetch() == KY_STATUS_OK) ids.push_back(id.Get());
        txn.CloseStream(stream);
        txn.Commit();
    } catch (const KYEX_Exception&) {
        // Ids fetched before the failure stay in the vector, and their views are still loaded
        // below.
        KopShowMessageStack();
    }
    for (int id : ids) {
        KopDataView* view = IsDrilldownView() ? new KopSqlStatsView(this) : new KopDataView(this);
        if (view->Load(KYVA_Int(id))) {
            AddDataView(view);
            // One success is enough: with three ids of which one fails, the list holds two views
            // and later calls do not retry the third.
            m_bViewsLoaded = 1;
        } else {
            delete view;
        }
    }
    return m_bViewsLoaded;
}

// Always inserts new rows and never updates, so saving the same multi-view twice stores it twice
// under different ids. The multi-view, its category and all its data views share one transaction:
// either all are stored or none.
bool KopMultiView::Save()
{
    static const KYST_String insertSql(
        "INSERT INTO QEL_MULTI_VIEWS (MULTI_VIEW_ID, VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, "
        "PARENT_EVENT_NUM, VIEW_NAME, VIEW_DESCRIPTION, FULL_VIEW_DESC, STATE_MASK, VIEW_TYPE) VALUES "
        "(QEL_MVIEW_ID.NEXTVAL, :1, :2, :3, :4, :5, :6, :7, :8, :9)");
    static const KYST_String categorySql(
        "INSERT INTO QEL_MVIEW_CATEGORY_MAP (VIEW_CAT_ID, MULTI_VIEW_ID) VALUES (:1, :2)");
    // The ids in memory are overwritten while the transaction is still open, so the old ones are
    // kept for the failure path.
    const int oldId = m_multiViewId.Get();
    std::vector<int> oldViewIds;
    for (int i = 1; i <= m_dataViews.Count(); ++i)
        oldViewIds.push_back(static_cast<KopDataView*>(m_dataViews.Lookup(i))->m_viewId.Get());
    m_stateMask.Set(0);
    KYDB_ReadWriteTxn* txn = nullptr;
    try {
        txn = KYDB_Connection::Repository().StartReadWriteTxn();
        KYST_String stored;
        // The row gets the escaped copy, while the collection is later handed m_fullViewDesc
        // itself.
        EscapeNewlines(m_fullViewDesc, stored);
        KYLI_List binds;
        // The order of the appends must match :1 to :9 in insertSql. MULTI_VIEW_ID has no bind
        // because the sequence supplies it.
        binds.Append(&m_vendor);
        binds.Append(&m_facilityNumber);
        binds.Append(&m_minFacilityVersion);
        binds.Append(&m_parentEventNum);
        binds.Append(&m_viewName);
        binds.Append(&m_viewDescription);
        binds.Append(&stored);
        binds.Append(&m_stateMask);
        binds.Append(&m_viewType);
        txn->ExecuteSql(insertSql, &binds);
        // Must precede the category row and the data views, which both refer to the new id.
        m_multiViewId.Set(ReadCurrval(*txn, "SELECT QEL_MVIEW_ID.CURRVAL FROM DUAL"));
        KYVA_Int category(kSavedViewCategory);
        KYLI_List categoryBinds;
        categoryBinds.Append(&category);
        categoryBinds.Append(&m_multiViewId);
        txn->ExecuteSql(categorySql, &categoryBinds);
        for (int i = 1; i <= m_dataViews.Count(); ++i)
            static_cast<KopDataView*>(m_dataViews.Lookup(i))->SaveRows(*txn, m_multiViewId);
        txn->Commit();
        delete txn;
    } catch (const KYEX_Exception&) {
        if (txn) {
            // txn is null when starting the transaction itself failed. One that is no longer
            // active is only deleted, not rolled back.
            if (txn->IsActive()) txn->Rollback();
            delete txn;
        }
        // The new ids name rows that were rolled back, so the old ones return. The list counts
        // from 1 and the vector from 0: view 3 gets oldViewIds[2].
        m_multiViewId.Set(oldId);
        for (int i = 1; i <= m_dataViews.Count(); ++i)
            static_cast<KopDataView*>(m_dataViews.Lookup(i))->m_viewId.Set(oldViewIds[i - 1]);
        KopShowMessageStack();
        return false;
    }
    // Done only after the commit, so the collection never lists a multi-view whose save failed.
    if (IsStandardView() && m_pCollection)
        m_pCollection->AddMultiView(m_facilityNumber, m_vendor, m_minFacilityVersion, m_viewName, m_viewDescription,
                                    m_fullViewDesc, m_multiViewId, m_stateMask, m_viewType, m_parentEventNum);
    return true;
}

// Runs inside the caller's transaction and neither commits nor catches. Because it overwrites
// m_viewId, each caller must restore the old id when an exception arrives.
void KopDataView::SaveRows(KYDB_ReadWriteTxn& txn, const KYVA_Int& multiViewId)
{
    static const KYST_String viewSql(
        "INSERT INTO QEL_VIEW (VIEW_ID, VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, VIEW_NAME, EVENT_NUM, "
        "SORT_ITEM_NUM, SORT_ITEM_NAME, SORT_ORDER, NUM_ROWS)VALUES (QEL_VIEW_ID.NEXTVAL, :1, :2, :3, :4, :5, "
        ":6, :7, :8, :9)");
    static const KYST_String mapSql("INSERT INTO QEL_MULTI_VIEW_MAP (MULTI_VIEW_ID, QEL_VIEW_ID) VALUES (:1, :2)");
    static const KYST_String itemSql(
        "INSERT INTO QEL_VIEW_ITEMS (VIEW_ID, ITEM_NUMBER, ITEM_NAME, ITEM_ORDER) VALUES (:1, :2, :3, :4)");
    if (!m_pEvent) throw KYEX_Exception(KY_STATUS_FAILED, "The data view has no event and cannot be stored.");
    KopFacility* facility = m_pEvent->GetFacility();
    KYST_String sortName;
    // -1 with an empty name means no sort item. 0 would be ambiguous, since every item that is not
    // an event item has number 0 and is told apart by its name.
    KYVA_Int sortNumber(-1);
    if (m_pSortItem) {
        sortNumber.Set(m_pSortItem->GetItemNumber().Get());
        sortName.Copy(m_pSortItem->GetName());
    }
    KYVA_Int eventNumber(m_pEvent->GetEventNumber().Get());
    KYVA_Int order(m_bSortDescending ? 1 : 0);
    KYLI_List binds;
    binds.Append(&facility->m_vendor);
    binds.Append(&facility->m_facilityNumber);
    binds.Append(&facility->m_facilityVersion);
    binds.Append(&m_name);
    binds.Append(&eventNumber);
    binds.Append(&sortNumber);
    binds.Append(&sortName);
    binds.Append(&order);
    binds.Append(&m_rowLimit);
    txn.ExecuteSql(viewSql, &binds);
    // The map row and the item rows below bind m_viewId, so it must hold the new id first.
    m_viewId.Set(ReadCurrval(txn, "SELECT QEL_VIEW_ID.CURRVAL FROM DUAL"));
    KYLI_List mapBinds;
    KYVA_Int mvId(multiViewId.Get());
    mapBinds.Append(&mvId);
    mapBinds.Append(&m_viewId);
    txn.ExecuteSql(mapSql, &mapBinds);
    // One counter runs through both lists: two aggregate items and three event items get positions
    // 1 to 5. Load stops at the first missing position, so the numbering must start at 1 and have
    // no gaps.
    int itemOrder = 0;
    for (const KYLI_List* list : {&m_displayAggregateItems, &m_displayEventItems}) {
        for (int i = 1; i <= list->Count(); ++i) {
            KopItem* item = static_cast<KopItem*>(list->Lookup(i));
            KYVA_Int number(item->GetItemNumber().Get());
            KYST_String name(item->GetName());
            KYVA_Int position(++itemOrder);
            KYLI_List itemBinds;
            itemBinds.Append(&m_viewId);
            itemBinds.Append(&number);
            itemBinds.Append(&name);
            itemBinds.Append(&position);
            txn.ExecuteSql(itemSql, &itemBinds);
        }
    }
}

// Stores this one data view in a transaction of its own, under a multi-view that already has an
// id. Like the multi-view's Save it inserts a new row each time.
bool KopDataView::Save(const KYVA_Int& multiViewId)
{
    const int oldId = m_viewId.Get();
    KYDB_ReadWriteTxn* txn = nullptr;
    try {
        txn = KYDB_Connection::Repository().StartReadWriteTxn();
        SaveRows(*txn, multiViewId);
        txn->Commit();
        delete txn;
        return true;
    } catch (const KYEX_Exception&) {
        if (txn) {
            if (txn->IsActive()) txn->Rollback();
            delete txn;
        }
        m_viewId.Set(oldId);
        KopShowMessageStack();
        return false;
    }
}

// Answers 1 as soon as the view's row and its event are found. An error while reading the items is
// shown to the user but leaves the answer at 1, with the items added so far.
int KopDataView::Load(const KYVA_Int& viewId)
{
    static const KYST_String viewSql(
        "SELECT VIEW_NAME, VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, EVENT_NUM, SORT_ITEM_NUM, "
        "SORT_ITEM_NAME, SORT_ORDER, NUM_ROWS FROM QEL_VIEW WHERE VIEW_ID=:1");
    static const KYST_String itemSql(
        "SELECT ITEM_NUMBER, ITEM_NAME FROM QEL_VIEW_ITEMS WHERE VIEW_ID=:1 AND ITEM_ORDER=:2");
    m_viewId.Set(viewId.Get());
    int loaded = 0;
    try {
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Repository());
        KYST_String name, version, sortName;
        KYVA_Int vendor, facility, eventNumber, sortNumber, sortOrder, rows;
        KYLI_List binds, defines;
        binds.Append(&m_viewId);
        defines.Append(&name);
        defines.Append(&vendor);
        defines.Append(&facility);
        defines.Append(&version);
        defines.Append(&eventNumber);
        defines.Append(&sortNumber);
        defines.Append(&sortName);
        defines.Append(&sortOrder);
        defines.Append(&rows);
        KYDB_Stream* stream = txn.OpenStream(viewSql, &binds, &defines);
        if (stream->Fetch() == KY_STATUS_OK) {
            m_name.Copy(name);
            KopCollection* collection = GetCollection();
            // Without a collection or a matching event the answer stays 0, and LoadDataViews then
            // deletes the view.
            KopEvent* event = collection ? collection->FindEvent(eventNumber, vendor, facility) : nullptr;
            if (event) {
                SetEvent(event);
                // Mirrors SaveRows, which writes 1 for descending and 0 for ascending; any other
                // stored value counts as ascending.
                m_bSortDescending = sortOrder.Get() == 1 ? 1 : 0;
                m_rowLimit.Set(rows.Get());
                loaded = 1;
                // Reads one position per round until a row is missing: with five stored items,
                // positions 1 to 5 succeed and 6 ends the loop.
                for (int order = 1;; ++order) {
                    KYVA_Int itemOrder(order), itemNumber;
                    KYST_String itemName;
                    KYLI_List itemBinds, itemDefines;
                    itemBinds.Append(&m_viewId);
                    itemBinds.Append(&itemOrder);
                    itemDefines.Append(&itemNumber);
                    itemDefines.Append(&itemName);
                    KYDB_ReadOnlyTxn itemTxn(KYDB_Connection::Repository());
                    int status = itemTxn.Select(itemSql, &itemBinds, &itemDefines);
                    // Comes before the status test so that the last, empty read also ends its
                    // transaction.
                    itemTxn.Commit();
                    if (status != KY_STATUS_OK) break;
                    AddItem(itemNumber, itemName, sortNumber, sortName);
                }
            }
        }
        txn.CloseStream(stream);
        txn.Commit();
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
    return loaded;
}
