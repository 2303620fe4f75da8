// The fetch of a data view's rows and the statement text of a row.
#include "kopresultset.h"

#include "kopcollection.h"
#include "kopdataview.h"
#include "kopevent.h"
#include "kopitem.h"
#include "koplist.h"
#include "kopmessage.h"
#include "kopmultiview.h"
#include "koptable.h"
#include "kydb.h"
#include "kyex.h"

#include <string>
#include <typeinfo>

namespace {

// The event of traced statement texts and its items, as the formatter
// names them.
const KYST_String kSegmentEvent("SQLSegment");
const KYST_String kSqlTextItem("SQL_TEXT");
const KYST_String kHashItem("SQL_TEXT_HASH");
const KYST_String kAddressItem("LIB_CACHE_ADDR");

// A row's copy of a define value: the value alone, without the define's
// name (a copy per cell, so the name would cost an allocation per cell).
KYEL_Element* CopyValue(KYEL_Element* define, char kind)
{
    // The casts are unchecked and rely on kind being what KindOf answered for the same define.
    switch (kind) {
    case 'i': return new KYVA_Int(static_cast<KYVA_Int*>(define)->Get());
    case 'f': return new KYVA_Float(static_cast<KYVA_Float*>(define)->Get());
    case 's': return new KYST_String(static_cast<KYST_String*>(define)->Str());
    default: return define->Clone();
    }
}

char KindOf(KYEL_Element* value)
{
    // typeid compares the exact type. An object of a class derived from KYVA_Int gets 'c' and is
    // cloned, so it keeps its own type instead of being cut down to a plain integer.
    if (typeid(*value) == typeid(KYVA_Int)) return 'i';
    if (typeid(*value) == typeid(KYVA_Float)) return 'f';
    if (typeid(*value) == typeid(KYST_String)) return 's';
    return 'c';
}

}  // namespace

KopResultRow::~KopResultRow()
{
    ClearValues();
    delete m_pHash;
    delete m_pAddress;
}

void KopResultRow::ClearValues()
{
    KopDeleteAll(m_values);
}

// Keeps clones, so the identity outlives the values it came from. The old copies are deleted
// first; the arguments must therefore not be this row's own m_pHash or m_pAddress.
void KopResultRow::SetIdentity(const KYVA_Value* hash, const KYVA_Value* address)
{
    delete m_pHash;
    delete m_pAddress;
    m_pHash = hash ? static_cast<KYVA_Value*>(hash->Clone()) : nullptr;
    m_pAddress = address ? static_cast<KYVA_Value*>(address->Clone()) : nullptr;
}

// The copy carries the statement text and identity but no column values; Assign copies those too.
KYEL_Element* KopResultRow::Clone() const
{
    KopResultRow* copy = new KopResultRow;
    copy->m_bSqlTextLoaded = m_bSqlTextLoaded;
    copy->m_sqlText.Copy(m_sqlText);
    copy->SetIdentity(m_pHash, m_pAddress);
    return copy;
}

void KopResultRow::Assign(const KopResultRow& other)
{
    // The clones are appended to what the row already holds, so a row that is used again needs
    // ClearValues first, and other must be a different row.
    for (int i = 1; i <= other.m_values.Count(); ++i) m_values.Append(other.m_values.Lookup(i)->Clone());
    m_bSqlTextLoaded = other.m_bSqlTextLoaded;
    m_sqlText.Copy(other.m_sqlText);
    SetIdentity(other.m_pHash, other.m_pAddress);
}

const KYST_String& KopResultRow::GetSqlText(KopDataView* view)
{
    if (!m_bSqlTextLoaded) {
        // Set before the attempt, so a text that is missing or cannot be read is not asked for
        // again each time the row is shown.
        m_bSqlTextLoaded = 1;
        LoadSqlText(view);
    }
    return m_sqlText;
}

// Finds the row's hash and address among the fetched columns, builds a query on the SQLSegment
// event from them and keeps the first text returned. When a piece is missing, m_sqlText stays as
// it was.
void KopResultRow::LoadSqlText(KopDataView* view)
{
    KopCollection* collection = view ? view->GetCollection() : nullptr;
    if (!collection) return;
    KopEvent* segment = collection->FindEventByName(kSegmentEvent);
    if (!segment) return;
    try {
        KopItem* address = segment->FindItem(kAddressItem);
        KopItem* hash = segment->FindItem(kHashItem);
        KopItem* text = segment->FindItem(kSqlTextItem);
        const KYVA_Value* hashValue = nullptr;
        const KYVA_Value* addressValue = nullptr;
        // Position i in m_fetchedColumns describes value i of the row, an order fixed by Prepare.
        // Columns are recognised by being the same item object, not by name.
        for (int i = 1; i <= view->m_fetchedColumns.Count(); ++i) {
            KYEL_Element* column = view->m_fetchedColumns.Lookup(i);
            KYEL_Element* value = m_values.Lookup(i);
            if (!value) break;
            if (hash && column == hash) hashValue = value->AsValue();
            if (address && column == address) addressValue = value->AsValue();
        }
        KYLI_List binds;
        // One of the two alone does not identify a statement, so binds stays empty unless both
        // were fetched, and the test before the query then fails.
        if (hashValue && addressValue) {
            SetIdentity(hashValue, addressValue);
            binds.Append(const_cast<KYVA_Value*>(hashValue));
            binds.Append(const_cast<KYVA_Value*>(addressValue));
        }
        KYLI_List defines;
        KYVA_Value* define = text ? text->CreateValue() : nullptr;
        if (define) defines.Append(define);
        KYST_String sql;
        // For collection number 7 and alias a the result reads: SELECT expression FROM table a
        // WHERE a.COLLECTION_NUMBER=7 AND hash expression=:1 AND address expression=:2. The hash
        // has to be bound before the address, as done above.
        if (text && hash && address) {
            KYST_String expression, alias;
            text->GetTableAlias(alias);
            text->GetSelectExpression(expression);
            sql.Copy("SELECT ");
            sql.Concatenate(expression);
            sql.Concatenate(" FROM ");
            KYST_String table;
            text->GetTableName(table);
            sql.Concatenate(table);
            sql.Concatenate(" ");
            sql.Concatenate(alias);
            sql.Concatenate(" WHERE ");
            sql.Concatenate(alias);
            sql.Concatenate(".COLLECTION_NUMBER=");
            sql.Concatenate(std::to_string(collection->m_collectionNumber.Get()).c_str());
            sql.Concatenate(" AND ");
            hash->GetSelectExpression(expression);
            sql.Concatenate(expression);
            sql.Concatenate("=:1 AND ");
            address->GetSelectExpression(expression);
            sql.Concatenate(expression);
            sql.Concatenate("=:2");
        }
        if (!sql.IsEmpty() && !binds.IsEmpty() && !defines.IsEmpty()) {
            KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
            KYDB_Stream* stream = txn.OpenStream(sql, &binds, &defines);
            if (stream->Fetch() == KY_STATUS_OK) m_sqlText.Copy(define->Display());
            txn.CloseStream(stream);
            txn.Commit();
        }
        delete define;
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
}

KopResultSet::~KopResultSet()
{
    ClearRows();
    KopDeleteAll(m_binds);
    KopDeleteAll(m_defines);
}

void KopResultSet::ClearRows()
{
    KopDeleteAll(m_rows);
    m_nRowCount = 0;
}

// Takes the set from idle to prepared and gathers all that Fetch needs, so the fetch itself does
// not go back to the data view. False means there is no view, or a fetch is already prepared or
// running.
bool KopResultSet::Prepare()
{
    // The exchange tests and changes the state in one step, so of two simultaneous callers only
    // one goes on.
    int expected = kIdle;
    if (!m_pDataView || !m_state.compare_exchange_strong(expected, kPrepared)) return false;
    KopDeleteAll(m_binds);
    KopDeleteAll(m_defines);
    m_nRowCount = 0;
    KopCollection* collection = m_pDataView->GetCollection();
    m_targetLogon.Copy(collection ? collection->m_targetLogon : KYST_String());
    // Everything the statement needs (items, relations, pairs) is read here,
    // on the viewer thread and its connections.
    m_sql.Copy(m_pDataView->GetSql());
    m_bNothingToFetch = !m_pDataView->CanFetch();
    m_pDataView->BuildBindList(m_binds);
    m_pDataView->BuildDefineList(m_defines);
    // Records which item stands behind each column; LoadSqlText later relies on that order.
    m_pDataView->SetFetchedColumns();
    m_nLimit = m_pDataView->m_rowLimit.Get();
    m_kinds.clear();
    // Types are worked out once per statement, not once per cell. Lists count from 1 and the
    // vector from 0, so define i has its kind at i - 1.
    for (int i = 1; i <= m_defines.Count(); ++i) m_kinds.push_back(KindOf(m_defines.Lookup(i)));
    return true;
}

// Every way out of a started fetch ends here. The rows stay; only what the statement needed is
// released.
void KopResultSet::Finish()
{
    if (m_pTxn) {
        // Still active when an exception cut the fetch short. The transaction has to be gone
        // before its connection is closed below.
        if (m_pTxn->IsActive()) m_pTxn->Rollback();
        delete m_pTxn;
        m_pTxn = nullptr;
    }
    KopDeleteAll(m_binds);
    KopDeleteAll(m_defines);
    KYDB_Connection::DisconnectTarget();
    // Last on purpose: once the state is idle, another thread's Prepare may fill the lists that
    // were being cleared above.
    m_state.store(kIdle);
}

// Runs a prepared statement and collects its rows. Connection failures are passed on to the caller
// after cleaning up, while errors during reading are dealt with here and leave the rows read so
// far in place.
void KopResultSet::Fetch()
{
    int expected = kPrepared;
    if (!m_state.compare_exchange_strong(expected, kFetching)) return;
    if (m_bNothingToFetch) {
        Finish();
        return;
    }
    try {
        KYDB_Connection::ConnectToTarget(m_targetLogon);
    } catch (const KYEX_DatabaseException&) {
        KopShowMessageStack();
        Finish();
        throw;
    } catch (const KYEX_Exception&) {
        // A cancel before the connection stood shows nothing.
        Finish();
        throw;
    }
    try {
        m_pTxn = new KYDB_ReadOnlyTxn(KYDB_Connection::Target());
        KYDB_Stream* stream = m_pTxn->OpenStream(m_sql, &m_binds, &m_defines);
        const int limit = m_nLimit;
        while (stream->Fetch() == KY_STATUS_OK) {
            KopResultRow* row = new KopResultRow;
            // Appended before it is filled, so the list already owns the row if copying a value
            // throws.
            m_rows.Append(row);
            row->m_values.Reserve(m_defines.Count());
            for (int i = 1; i <= m_defines.Count(); ++i)
                row->m_values.Append(CopyValue(m_defines.Lookup(i), m_kinds[static_cast<size_t>(i - 1)]));
            ++m_nRowCount;
            // A limit of 0 or below means no limit. With limit 2 the loop ends right after the
            // second row, without fetching a third.
            if (limit > 0 && m_nRowCount >= limit) break;
        }
        m_pTxn->CloseStream(stream);
        m_pTxn->Commit();
    } catch (const KYEX_DatabaseException&) {
        KopShowMessageStack();
    } catch (const KYEX_Exception& e) {
        // Status 7011 is a cancel: the rows read so far stay, silently.
        if (e.Status() != KY_STATUS_FAILED) KopShowMessageStack();
        else KYMM_Message::Purge();
    }
    Finish();
}

// Entry point of the fetch thread; argument must point to a KopResultSet that outlives the thread.
// Foundation exceptions are turned into a return status here, so they do not leave the thread
// function.
int KopFetchThreadProc(void* argument)
{
    try {
        static_cast<KopResultSet*>(argument)->Fetch();
    } catch (const KYEX_Exception& e) {
        int status = e.Status();
        // The OK and no-more statuses pass through unchanged; every other status is reported as
        // KY_STATUS_FAILED.
        return status == KY_STATUS_OK || status == KY_STATUS_NO_MORE ? status : KY_STATUS_FAILED;
    }
    return KY_STATUS_OK;
}
