// The collection model and its load from the formatted data and the
// repository.
#include "kopcollection.h"

#include "kopevent.h"
#include "kopmessage.h"
#include "kydb.h"
#include "kyex.h"
#include "qelsql.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Event table names come from the data and are concatenated into SQL.
bool IsTableName(const KYST_String& name)
{
    // A bind variable can stand for a value but not for a table name, so the name becomes part of
    // the statement text and has to pass this test first.
    return qelsql::IsIdentifier(name.Str());
}

void DeleteAll(KYLI_List& list)
{
    // Positions in the list run from 1 to Count(). The elements are deleted first, and Purge then
    // drops the pointers that are left.
    for (int i = 1; i <= list.Count(); ++i) delete list.Lookup(i);
    list.Purge();
}

bool AllDigits(const std::string& s)
{
    // An empty part is not a number, so KopCompareVersions compares it as text.
    if (s.empty()) return false;
    for (char c : s)
        if (!isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::vector<std::string> SplitDots(const std::string& s)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = s.find('.', start);
        // An empty text gives one empty part and "9.2." gives "9", "2" and "", so the result has
        // at least one element.
        parts.push_back(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

// Compares part by part and answers -1, 0 or 1; the first difference decides. "9.2" against "10.1"
// gives -1, because 9 is less than 10 although it sorts after it as text. If either part holds
// anything but digits, both are compared as text: "1a" against "10" gives 1.
int KopCompareVersions(const KYST_String& a, const KYST_String& b)
{
    std::vector<std::string> pa = SplitDots(a.Str()), pb = SplitDots(b.Str());
    for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
        const std::string& x = pa[i];
        const std::string& y = pb[i];
        if (AllDigits(x) && AllDigits(y)) {
            // By value without converting, so no part is too long.
            size_t zx = x.find_first_not_of('0'), zy = y.find_first_not_of('0');
            // Leading zeros are dropped, so "08" equals "8". A part made only of zeros becomes
            // empty, so "0" equals "000".
            std::string vx = zx == std::string::npos ? "" : x.substr(zx);
            std::string vy = zy == std::string::npos ? "" : y.substr(zy);
            // Without leading zeros the longer number is the larger one; at equal length, text
            // order is also numeric order.
            if (vx.size() != vy.size()) return vx.size() < vy.size() ? -1 : 1;
            int c = vx.compare(vy);
            if (c) return Sign(c);
        } else {
            int c = strcmp(x.c_str(), y.c_str());
            if (c) return Sign(c);
        }
    }
    // All shared parts are equal here, so the version with fewer parts is the lower one: "9.2"
    // comes before "9.2.0", and missing parts do not count as zero.
    return pa.size() == pb.size() ? 0 : pa.size() < pb.size() ? -1 : 1;
}

namespace {

// Appends source to target with every occurrence of from replaced by to.
void AppendReplaced(const KYST_String& source, const std::string& from, const std::string& to, KYST_String& target)
{
    const std::string& s = source.Str();
    std::string out;
    size_t at = 0;
    // The search goes on behind each hit in the source, so inserted text is never searched again.
    // For "x\r\ny" the hit is at 1: "x" and the replacement are appended, at becomes 3, and the
    // tail "y" follows after the loop. An empty from would match at the same place for ever.
    for (size_t hit; (hit = s.find(from, at)) != std::string::npos; at = hit + from.size())
        out.append(s, at, hit - at).append(to);
    out.append(s, at, std::string::npos);
    // Adds to what target already holds; a caller that wants only the converted text must pass an
    // empty one.
    target.Concatenate(out.c_str());
}

}  // namespace

void EscapeNewlines(const KYST_String& source, KYST_String& target)
{
    // Only the pair of carriage return and line feed is replaced, by a backslash and an n; either
    // character on its own stays as it is.
    AppendReplaced(source, "\r\n", "\\n", target);
}

void UnescapeNewlines(const KYST_String& source, KYST_String& target)
{
    AppendReplaced(source, "\\n", "\r\n", target);
}

KopFacility::KopFacility(const KYVA_Int& number, const KYVA_Int& vendor, const KYST_String& version,
                         const KYST_String& name, KopCollection* collection)
    : m_facilityNumber(number.Get()),
      m_vendor(vendor.Get()),
      m_facilityVersion(version),
      m_facilityName(name),
      m_pCollection(collection)
{
}

// Many neighbouring parameters have the same type, so the compiler does not notice a swapped pair.
// The order here also differs from that of AddMultiView.
KopMultiViewRecord::KopMultiViewRecord(const KYVA_Int& multiViewId, const KYST_String& viewName,
                                       const KYST_String& viewDescription, const KYST_String& fullViewDesc,
                                       const KYVA_Int& parentEventNum, const KYVA_Int& stateMask,
                                       const KYVA_Int& viewType, KopCollection* collection,
                                       const KYVA_Int& facilityNumber, const KYVA_Int& vendor,
                                       const KYST_String& minFacilityVersion)
    : m_multiViewId(multiViewId.Get()),
      m_viewName(viewName),
      m_viewDescription(viewDescription),
      m_fullViewDesc(fullViewDesc),
      m_parentEventNum(parentEventNum.Get()),
      m_stateMask(stateMask.Get()),
      m_viewType(viewType.Get()),
      m_pCollection(collection),
      m_facilityNumber(facilityNumber.Get()),
      m_vendor(vendor.Get()),
      m_minFacilityVersion(minFacilityVersion)
{
}

KYEL_Element* KopMultiViewRecord::Clone() const
{
    // The copy keeps the multi-view ID and the collection pointer, so it stands for the same
    // repository row within the same collection.
    return new KopMultiViewRecord(m_multiViewId, m_viewName, m_viewDescription, m_fullViewDesc, m_parentEventNum,
                                  m_stateMask, m_viewType, m_pCollection, m_facilityNumber, m_vendor,
                                  m_minFacilityVersion);
}

KopCollection::KopCollection(const KYVA_Int& number, const KYST_String& name, const KYST_String& targetLogon)
    : m_collectionNumber(number.Get()), m_name(name), m_targetLogon(targetLogon), m_preProc(this),
      m_maxRowsRetrieved(15)
{
}

KopCollection::~KopCollection()
{
    // The events go first, because each was created with a pointer to one of the facilities
    // deleted next.
    DeleteAll(m_events);
    DeleteAll(m_facilities);
    DeleteAll(m_multiViews);
}

KYEL_Element* KopCollection::Clone() const
{
    // The copy gets the identity and the settings below, but none of the loaded facilities, events
    // or multi-views; those lists start empty.
    KopCollection* copy = new KopCollection(m_collectionNumber, m_name, m_targetLogon);
    copy->m_maxRowsRetrieved.Set(m_maxRowsRetrieved.Get());
    copy->m_nSortOrder = m_nSortOrder;
    copy->m_bShowWelcome = m_bShowWelcome;
    copy->m_bHasSqlDetail = m_bHasSqlDetail;
    copy->m_bHasWaitDetail = m_bHasWaitDetail;
    return copy;
}

void KopCollection::Load()
{
    // The order matters: LoadEvents walks the facilities, and LoadMultiViews walks both facilities
    // and events. These loaders catch database errors themselves and show the message stack, so
    // after a failure the later steps still run on whatever was loaded.
    LoadFacilities();
    m_preProc.Load();
    LoadEvents();
    // A fresh repository has no view tables until this runs; the data views
    // are read from them next.
    m_preProc.EnsureViewTables();
    LoadMultiViews();
    LoadPreferences();
}

void KopCollection::LoadFacilities()
{
    static const KYST_String registered(
        "SELECT DISTINCT FACILITY_NUMBER, FACILITY_VERSION, VENDOR FROM QEL_FACILITY_REGISTRATION "
        "WHERE COLLECTION_ID = :1");
    static const KYST_String named(
        "SELECT FACILITY_NAME FROM QEL_FACILITY WHERE FACILITY_NUMBER = :1 AND FACILITY_VERSION = :2 "
        "AND VENDOR = :3");
    try {
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYVA_Int number, vendor;
        KYST_String version;
        KYLI_List binds, defines;
        binds.Append(&m_collectionNumber);
        // Defines are matched to the select list by position: number, version, vendor. A changed
        // column order in the statement needs the same change here.
        defines.Append(&number);
        defines.Append(&version);
        defines.Append(&vendor);
        KYDB_Stream* stream = txn.OpenStream(registered, &binds, &defines);
        while (stream->Fetch() == KY_STATUS_OK) {
            KYST_String name;
            KYLI_List nameBinds, nameDefines;
            // The outer row's own variables serve as binds, so the name is looked up for the
            // facility just fetched.
            nameBinds.Append(&number);
            nameBinds.Append(&version);
            nameBinds.Append(&vendor);
            nameDefines.Append(&name);
            // The name lookup has a transaction of its own, because the outer one still has its
            // stream open and is committed only after the last row.
            KYDB_ReadOnlyTxn nameTxn(KYDB_Connection::Target());
            int status = nameTxn.Select(named, &nameBinds, &nameDefines);
            nameTxn.Commit();
            if (status != KY_STATUS_OK) continue;   // registered but not defined: left out
            KopFacility* facility = new KopFacility(number, vendor, version, name, this);
            // Only the server facility is examined for wait data; both its number and its vendor
            // have to match.
            if (number.Get() == kKopServerFacility && vendor.Get() == kKopServerVendor) {
                facility->m_bServerFacility = 1;
                ProbeWaitData(facility);
            }
            m_facilities.Append(facility);
        }
        txn.CloseStream(stream);
        txn.Commit();
    } catch (const KYEX_Exception&) {
        // Facilities appended before the error stay in the list, and the load goes on with them.
        KopShowMessageStack();
    }
}

// The Wait event of this facility's own number, version and vendor: another
// version's table in the same database says nothing of this collection.
void KopCollection::ProbeWaitData(KopFacility* facility)
{
    static const KYST_String waitTable(
        "SELECT EVENT_TABLE_NAME FROM QEL_EVENT WHERE EVENT_NAME = 'Wait' AND FACILITY_NUMBER = :1 "
        "AND FACILITY_VERSION = :2 AND VENDOR = :3");
    KYST_String table;
    {
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYLI_List binds, defines;
        binds.Append(&facility->m_facilityNumber);
        binds.Append(&facility->m_facilityVersion);
        binds.Append(&facility->m_vendor);
        defines.Append(&table);
        // The status is not looked at: the test for an empty name below decides whether there is a
        // table to count in.
        txn.Select(waitTable, &binds, &defines);
        txn.Commit();
    }
    // An empty name means no wait data; a name that is not one is left to
    // the event load, which reports it.
    if (table.IsEmpty() || !IsTableName(table)) return;
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    KYVA_Int count;
    KYLI_List binds, defines;
    binds.Append(&m_collectionNumber);
    defines.Append(&count);
    // The table name has passed IsTableName by now and can be joined into the text; the collection
    // number stays a bind.
    KYST_String sql("SELECT COUNT(*) FROM ");
    sql.Concatenate(table);
    sql.Concatenate(" WHERE COLLECTION_NUMBER = :1");
    int status = txn.Select(sql, &binds, &defines);
    txn.Commit();
    // The flag is set only when the count itself succeeded and found a row; otherwise it keeps its
    // initial value.
    if (status == KY_STATUS_OK && count.Get() > 0) facility->m_bHasWaitData = 1;
}

// An event is kept only if its table has a row of this collection, so the viewer lists events that
// were collected and not all that are defined. That is why OnNewDocument can take an empty list to
// mean no data.
void KopCollection::LoadEvents()
{
    static const KYST_String eventsSql(
        "SELECT DISTINCT EVENT_NUMBER, EVENT_NAME, EVENT_HEADER, EVENT_TABLE_NAME FROM QEL_EVENT "
        "WHERE FACILITY_NUMBER = :1 AND FACILITY_VERSION = :2 AND VENDOR = :3");
    KYST_String refused;   // "event (table)" lines of tables that are no table names
    try {
        for (int f = 1; f <= m_facilities.Count(); ++f) {
            KopFacility* facility = static_cast<KopFacility*>(m_facilities.Lookup(f));
            KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
            KYVA_Int number;
            KYST_String name, header, table;
            KYLI_List binds, defines;
            binds.Append(&facility->m_facilityNumber);
            binds.Append(&facility->m_facilityVersion);
            binds.Append(&facility->m_vendor);
            defines.Append(&number);
            defines.Append(&name);
            defines.Append(&header);
            defines.Append(&table);
            KYDB_Stream* stream = txn.OpenStream(eventsSql, &binds, &defines);
            while (stream->Fetch() == KY_STATUS_OK) {
                if (!IsTableName(table)) {
                    // Each refused event adds a line of its own, such as "Login (BAD NAME)", so
                    // the user gets one box after the load and not one for each event.
                    refused.Concatenate("\r\n");
                    refused.Concatenate(name);
                    refused.Concatenate(" (");
                    refused.Concatenate(table);
                    refused.Concatenate(")");
                    continue;
                }
                // Stops at the collection's first row, however large the
                // table is.
                KYST_String probe("SELECT COUNT (*) FROM ");
                probe.Concatenate(table);
                probe.Concatenate(" WHERE COLLECTION_NUMBER=:1 AND ROWNUM=1");
                KYVA_Int count;
                KYLI_List probeBinds, probeDefines;
                probeBinds.Append(&m_collectionNumber);
                probeDefines.Append(&count);
                // A second transaction, because the stream that lists the events is still open in
                // the first and goes on after this probe.
                KYDB_ReadOnlyTxn probeTxn(KYDB_Connection::Target());
                KYDB_Stream* probeStream = probeTxn.OpenStream(probe, &probeBinds, &probeDefines);
                // ROWNUM=1 limits the rows before they are counted, so count is 0 or 1.
                int status = probeStream->Fetch();
                probeTxn.CloseStream(probeStream);
                probeTxn.Commit();
                KYVA_Int zero(0);
                if (status != KY_STATUS_OK || count.Compare(zero) <= 0) continue;
                KopEvent* event = new KopEvent(facility);
                event->SetName(name);
                event->SetTable(m_tables.FindOrAdd(table));
                event->SetHeader(header);
                event->SetEventNumber(number);
                m_events.Append(event);
            }
            txn.CloseStream(stream);
            txn.Commit();
        }
    } catch (const KYEX_Exception&) {
        // Events appended before the error are kept. The refused names are reported below in this
        // case too, since that code is outside the try block.
        KopShowMessageStack();
    }
    if (!refused.IsEmpty()) {
        KYST_String text("These events were left out because their table names are not valid:");
        text.Concatenate(refused);
        KopShowMessage(text, kKopMessageOk);
    }
}

void KopCollection::ReadMultiViews(const KYST_String& sql, KYLI_List& binds, KopFacility* facility,
                                   bool drilldown, const KYVA_Int& parentEvent, KYLI_List& out)
{
    // Serves both queries of LoadMultiViews. It catches nothing itself: an error passes to the
    // caller, which ends its whole load there.
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Repository());
    KYVA_Int id, parent, stateMask;
    KYST_String minVersion, viewName, description, fullDesc;
    KYLI_List defines;
    defines.Append(&id);
    defines.Append(&minVersion);
    // The drill-down statement does not select PARENT_EVENT_NUM. Defining it there would shift
    // every later column by one place, so the parent comes from the caller instead.
    if (!drilldown) defines.Append(&parent);
    defines.Append(&viewName);
    defines.Append(&description);
    defines.Append(&fullDesc);
    defines.Append(&stateMask);
    KYDB_Stream* stream = txn.OpenStream(sql, &binds, &defines);
    while (stream->Fetch() == KY_STATUS_OK) {
        // A view that needs a newer facility is left out: facility 9.2 with minimum 10.0 compares
        // as -1 and is skipped, while an equal version gives 0 and stays. The test is made here
        // because SQL would compare the versions as text and put "10.0" before "9.2".
        if (KopCompareVersions(facility->m_facilityVersion, minVersion) < 0) continue;
        // Must be new for each row, since UnescapeNewlines appends; a shared string would gather
        // the descriptions of all earlier rows.
        KYST_String desc;
        UnescapeNewlines(fullDesc, desc);
        // The record's view type is 1 for a drill-down view and 0 for a standard one, the same
        // values LoadMultiViews binds in its queries.
        out.Append(new KopMultiViewRecord(id, viewName, description, desc, drilldown ? parentEvent : parent,
                                          stateMask, KYVA_Int(drilldown ? 1 : 0), this,
                                          facility->m_facilityNumber, facility->m_vendor, minVersion));
    }
    txn.CloseStream(stream);
    txn.Commit();
}

void KopCollection::LoadMultiViews()
{
    static const KYST_String standardSql(
        "SELECT MULTI_VIEW_ID, MIN_FACILITY_VERSION, PARENT_EVENT_NUM, VIEW_NAME, VIEW_DESCRIPTION, "
        "FULL_VIEW_DESC, STATE_MASK FROM QEL_MULTI_VIEWS WHERE VIEW_TYPE = :1 AND VENDOR=:2 AND "
        "FACILITY_NUMBER=:3");
    static const KYST_String drilldownSql(
        "SELECT MULTI_VIEW_ID, MIN_FACILITY_VERSION, VIEW_NAME, VIEW_DESCRIPTION, FULL_VIEW_DESC, STATE_MASK "
        "FROM QEL_MULTI_VIEWS WHERE VIEW_TYPE = :1 AND VENDOR=:2 AND FACILITY_NUMBER=:3 AND "
        "PARENT_EVENT_NUM = :4");
    try {
        // The bind lists hold pointers, so the constants need variables that live through both
        // loops.
        KYVA_Int standard(0), drilldown(1), none(0);
        for (int f = 1; f <= m_facilities.Count(); ++f) {
            KopFacility* facility = static_cast<KopFacility*>(m_facilities.Lookup(f));
            KYLI_List binds;
            binds.Append(&standard);
            // Vendor comes before facility number in these statements, the reverse of the event
            // queries; the order of the binds has to follow.
            binds.Append(&facility->m_vendor);
            binds.Append(&facility->m_facilityNumber);
            ReadMultiViews(standardSql, binds, facility, false, none, m_multiViews);
        }
        for (int e = 1; e <= m_events.Count(); ++e) {
            KopEvent* event = static_cast<KopEvent*>(m_events.Lookup(e));
            KopFacility* facility = event->GetFacility();
            KYVA_Int number(event->GetEventNumber().Get());
            KYLI_List binds;
            binds.Append(&drilldown);
            binds.Append(&facility->m_vendor);
            binds.Append(&facility->m_facilityNumber);
            binds.Append(&number);
            // Drill-down views go into the list of their event and not into m_multiViews, so
            // FindMultiView does not find them.
            ReadMultiViews(drilldownSql, binds, facility, true, number, event->GetDrilldownViews());
        }
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
}

void KopCollection::LoadPreferences()
{
    static const KYST_String sql(
        "SELECT MAX_ROWS_RETRIEVED, SORT_ORDER, SHOW_WELCOME, DISCARD_CHANGES_WITHOUTPROMPT "
        "FROM QEL_VIEW_PREFERENCES");
    try {
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Repository());
        KYVA_Int maxRows, sort, welcome, discard;
        KYLI_List defines;
        defines.Append(&maxRows);
        defines.Append(&sort);
        defines.Append(&welcome);
        defines.Append(&discard);
        // Without a stored row the members keep their present values, such as the limit of 15 rows
        // from the constructor.
        if (txn.Select(sql, nullptr, &defines) == KY_STATUS_OK) {
            m_maxRowsRetrieved.Set(maxRows.Get());
            // Only a stored 1 switches a setting on; another number, such as 2, counts as 0.
            m_bShowWelcome = welcome.Get() == 1 ? 1 : 0;
            m_nSortOrder = sort.Get() == 1 ? 1 : 0;
            m_bDiscardChanges = discard.Get() == 1 ? 1 : 0;
        }
        txn.Commit();
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
}

void KopCollection::SavePreferences()
{
    static const KYST_String update(
        "UPDATE QEL_VIEW_PREFERENCES SET MAX_ROWS_RETRIEVED=:1, SORT_ORDER=:2, SHOW_WELCOME=:3, "
        "DISCARD_CHANGES_WITHOUTPROMPT=:4");
    static const KYST_String insert(
        "INSERT INTO QEL_VIEW_PREFERENCES (MAX_ROWS_RETRIEVED, SORT_ORDER, SHOW_WELCOME, "
        "DISCARD_CHANGES_WITHOUTPROMPT) VALUES (:1, :2, :3, :4)");
    try {
        // The smart pointer deletes the transaction object on every way out, including when a
        // statement throws before the commit.
        std::unique_ptr<KYDB_ReadWriteTxn> txn(KYDB_Connection::Repository().StartReadWriteTxn());
        // The flags are written as exactly 0 or 1, the form in which LoadPreferences reads them
        // back.
        KYVA_Int sort(m_nSortOrder ? 1 : 0), welcome(m_bShowWelcome ? 1 : 0), discard(m_bDiscardChanges ? 1 : 0);
        KYLI_List binds;
        // Both statements number their parameters in this order, so the insert can use the list
        // built for the update.
        binds.Append(&m_maxRowsRetrieved);
        binds.Append(&sort);
        binds.Append(&welcome);
        binds.Append(&discard);
        int changed = 0;
        // There is no WHERE clause, so the update sets every row of the table; changed tells
        // whether there was one at all.
        txn->ExecuteSql(update, &binds, &changed);
        // The row may be missing (a repository made before the script
        // inserted it, or emptied by hand): the values must not be lost.
        if (changed == 0) txn->ExecuteSql(insert, &binds);
        txn->Commit();
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
}

void KopCollection::AddMultiView(const KYVA_Int& facilityNumber, const KYVA_Int& vendor,
                                 const KYST_String& minFacilityVersion, const KYST_String& name,
                                 const KYST_String& description, const KYST_String& fullDescription,
                                 const KYVA_Int& multiViewId, const KYVA_Int& stateMask, const KYVA_Int& viewType,
                                 const KYVA_Int& parentEventNum)
{
    // Adds the record in memory only and runs no SQL. The full description is stored as given, so
    // it should hold real line breaks, as the records from ReadMultiViews do. The list owns the
    // record from here on.
    m_multiViews.Append(new KopMultiViewRecord(multiViewId, name, description, fullDescription, parentEventNum,
                                               stateMask, viewType, this, facilityNumber, vendor,
                                               minFacilityVersion));
}

bool KopCollection::DeleteMultiView(KopMultiViewRecord* record)
{
    // The data view's own rows first, then what names it: no row is left
    // that points at a deleted one.
    static const char* const kDeletes[] = {
        "DELETE FROM QEL_VIEW_ITEMS WHERE VIEW_ID IN (SELECT QEL_VIEW_ID FROM QEL_MULTI_VIEW_MAP WHERE "
        "MULTI_VIEW_ID=:1)",
        "DELETE FROM QEL_VIEW WHERE VIEW_ID IN (SELECT QEL_VIEW_ID FROM QEL_MULTI_VIEW_MAP WHERE "
        "MULTI_VIEW_ID=:1)",
        "DELETE FROM QEL_MULTI_VIEW_MAP WHERE MULTI_VIEW_ID=:1",
        "DELETE FROM QEL_MVIEW_CATEGORY_MAP WHERE MULTI_VIEW_ID=:1",
        "DELETE FROM QEL_MULTI_VIEWS WHERE MULTI_VIEW_ID=:1",
    };
    try {
        std::unique_ptr<KYDB_ReadWriteTxn> txn(KYDB_Connection::Repository().StartReadWriteTxn());
        KYLI_List binds;
        binds.Append(&record->m_multiViewId);
        // All five statements share one transaction and are committed together. The first two find
        // their rows through QEL_MULTI_VIEW_MAP, so they would delete nothing if the map rows went
        // first.
        for (const char* sql : kDeletes) txn->Delete(KYST_String(sql), &binds);
        txn->Commit();
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
        // The record is still in its list and valid here, so the caller can go on using it.
        return false;
    }
    // The record is freed only if it was in m_multiViews, and the caller's pointer is then no
    // longer usable. A record kept elsewhere, such as in an event's drill-down list, is not freed
    // here.
    if (m_multiViews.Delete(record)) delete record;
    return true;
}

KopEvent* KopCollection::FindEvent(const KYVA_Int& eventNumber, const KYVA_Int& vendor,
                                   const KYVA_Int& facilityNumber) const
{
    for (int i = 1; i <= m_events.Count(); ++i) {
        KopEvent* event = static_cast<KopEvent*>(m_events.Lookup(i));
        const KopFacility* f = event->GetFacility();
        // An event number is unique only within a facility of one vendor, so all three values must
        // match. The facility version is not compared: if two versions of a facility are loaded,
        // the event loaded first is returned.
        if (event->GetEventNumber().Compare(eventNumber) == 0 && f->m_facilityNumber.Compare(facilityNumber) == 0 &&
            f->m_vendor.Compare(vendor) == 0)
            return event;
    }
    return nullptr;
}

KopEvent* KopCollection::FindEventByName(const KYST_String& name) const
{
    for (int i = 1; i <= m_events.Count(); ++i) {
        KopEvent* event = static_cast<KopEvent*>(m_events.Lookup(i));
        // Ignores case and looks across all facilities, so if two of them have an event of the
        // same name the one loaded first wins.
        if (event->GetName().CompareNoCase(name) == 0) return event;
    }
    return nullptr;
}

KopMultiViewRecord* KopCollection::FindMultiView(const KYVA_Int& multiViewId) const
{
    for (int i = 1; i <= m_multiViews.Count(); ++i) {
        KopMultiViewRecord* record = static_cast<KopMultiViewRecord*>(m_multiViews.Lookup(i));
        // Searches the collection's own list only; null means that no standard or added view has
        // this ID.
        if (record->m_multiViewId.Compare(multiViewId) == 0) return record;
    }
    return nullptr;
}
