// HLXMetaData (hlxmetadata.h).
#include "hlxmetadata.h"

#include "adutrace.h"
#include "cofimbses.h"
#include "cofimbstmt.h"
#include "framework.h"
#include "gorvdataset.h"
#include "hlxmeta_res.h"

#include <stdlib.h>

#include <new>
#include <vector>

namespace {

const char kFacility[] = "HLX";

// The statistics' names with their classes in one query, so that each name
// is paired with its own class whatever order the server returns rows in.
const char kStatClassPairsSql[] = "SELECT NAME, CLASS\nFROM V$STATNAME";

// Audit action numbers above this are not taken (the table is an array
// indexed by them).
const unsigned long kMaxAuditAction = 65535;

// The style also steers the load. MB_RETRYCANCEL answers IDRETRY (4) or IDCANCEL (2), which
// callers pass on as a stop, while MB_OK answers IDOK, which is 1, the same value CheckTables
// returns for "go on".
const UINT kFatal = MB_RETRYCANCEL | MB_ICONSTOP | MB_TASKMODAL;
const UINT kWarning = MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL;
const UINT kClassFailure = MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_TASKMODAL;

LythString Message(UINT nNumber)
{
    LythString text;
    text.LoadMessage(nNumber, kFacility, 0);
    return text;
}

int Box(const LythString& text, UINT nStyle)
{
    return AfxMessageBox(text.GetString(), nStyle);
}

LythString ErrorText(CoFimbStmt* pStmt)
{
    short nCode = 0, nOffset = 0;
    LythString text;
    pStmt->GetError(&nCode, &nOffset, &text);
    return text;
}

// Sets and runs the text; FALSE on failure.
BOOL Run(CoFimbStmt* pStmt, const LythString& sql)
{
    return pStmt->SetSQLText(sql) == 0 && pStmt->DoSQL() == 0;
}

LythString Resource(UINT nId)
{
    LythString text;
    text.LoadString(nId);
    return text;
}

// A whole unsigned decimal number: digits only.
bool ParseDecimal(const LythString& text, unsigned long* pn)
{
    // *pn is written only on success. An empty text, a sign, a blank or a decimal point makes the
    // whole text fail.
    const char* p = text.GetString();
    if (*p == '\0') return false;
    unsigned long n = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        // Tests before multiplying, so n never wraps. 4294967295 passes: at the last digit n is
        // 429496729 and the limit is (4294967295 - 5) / 10 = 429496729. With a last digit of 6 the
        // limit drops to 429496728 and the number is refused.
        if (n > (0xFFFFFFFFul - unsigned(*p - '0')) / 10) return false;
        n = n * 10 + unsigned(*p - '0');
    }
    *pn = n;
    return true;
}

WORD RowCount(const GorvDataSet* p)
{
    // No data set counts as no rows. Larger sets are capped at 65535, because counts, positions
    // and row numbers are held in WORDs.
    if (p == nullptr) return 0;
    const int n = p->NumRows();
    return WORD(n > 0xFFFF ? 0xFFFF : n);
}

}  // namespace

// The reference count starts at 0, so whoever creates the object with new must call AddRef before
// the first Release. The message numbers in m_nTableNameIds stand in TableType order.
HLXMetaData::HLXMetaData()
    : m_cRef(0), m_pDataSets{nullptr, nullptr, nullptr}, m_nCounts{}, m_pStatIndex(nullptr), m_nClassStart{},
      m_nTableNameIds{3054, 3053, 3081, 3019, 3055, 3043, 3044, 3045, 3046, 3047, 3048, 3049, 3050, 3051, 3052},
      m_bAvailable{}, m_ppAuditActions(nullptr), m_nAuditActions(0), m_nStatIndex(0), m_bAuditQueried(0)
{
    m_nCounts[SessionSummary] = 5;
}

HLXMetaData::~HLXMetaData()
{
    Reset();
}

void HLXMetaData::Reset()
{
    // The loop variable is a reference to the pointer, so setting it to null clears the member
    // itself and a second Reset deletes nothing twice.
    for (GorvDataSet*& p : m_pDataSets) {
        delete p;
        p = nullptr;
    }
    delete[] m_pStatIndex;
    m_pStatIndex = nullptr;
    m_nStatIndex = 0;
    if (m_ppAuditActions != nullptr) {
        // Needs m_nAuditActions as it was when the table was built, so the count is cleared after
        // this loop. Deleting the null entries of nameless actions does nothing.
        for (LONG i = 0; i < m_nAuditActions; ++i) delete m_ppAuditActions[i];
        delete[] m_ppAuditActions;
    }
    m_ppAuditActions = nullptr;
    m_nAuditActions = 0;
    for (WORD& n : m_nCounts) n = 0;
    // The pseudo-columns come from no query, so nothing later in the load would restore this count
    // after the loop above zeroed it.
    m_nCounts[SessionSummary] = 5;
    for (WORD& n : m_nClassStart) n = 0;
    for (int& b : m_bAvailable) b = 0;
    m_bAuditQueried = 0;
}

HRESULT STDMETHODCALLTYPE HLXMetaData::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE HLXMetaData::AddRef()
{
    return ULONG(++m_cRef);
}

ULONG STDMETHODCALLTYPE HLXMetaData::Release()
{
    // The count is copied first because the object may be gone by the time the result is returned.
    const LONG n = --m_cRef;
    if (n == 0) delete this;
    return ULONG(n);
}

int HLXMetaData::Initialize(CDocument* pDoc, CoFimbSes* pSession, CoFimbStmt* pStmt)
{
    // Tested before Reset, so a call without a statement leaves an earlier load untouched.
    if (pStmt == nullptr) {
        AduAssertFailedLine("hlxmeta", 150);
        return IDCANCEL;
    }
    // A repeated Initialize must not mix what it finds now with what an
    // earlier one left.
    Reset();
    // Anything but 1 is the user's answer to a box that stopped the check. The metadata queries
    // are then not run, but flags already set stay set until the next Reset.
    const int nChecked = CheckTables(pSession, pStmt);
    if (nChecked != 1) return nChecked;
    return LoadMetadata(pDoc, pStmt);
}

int HLXMetaData::CheckTables(CoFimbSes* pSession, CoFimbStmt* pStmt)
{
    // Stays empty when there is no session; the catalogue query is then run with an empty name.
    LythString user;
    if (pSession != nullptr) pSession->GetUser(&user);
    user.MakeUpper();
    // The name goes into an SQL string literal: each apostrophe doubled.
    LythString quoted;
    for (int i = 0; i < user.GetLength(); ++i) {
        quoted += user[i];
        if (user[i] == '\'') quoted += '\'';
    }
    LythString sql;
    // The name goes in as an argument of Format, not as part of the format text, so a percent sign
    // in it is not interpreted.
    sql.Format(Resource(IDS_HLX_CATALOGUE).GetString(), quoted.GetString());
    if (!Run(pStmt, sql)) return Box(ErrorText(pStmt) + Message(1013), kFatal);
    GorvDataSet* pData = pStmt->GetData();
    if (pData == nullptr) return Box(Message(4), kFatal);

    // Both arrays follow the order of AvailableTables, so i serves as view name, warning number
    // and flag index at once. The first three views are required, which is why their warning
    // numbers are 0 and unused.
    static const char* const kNames[9] = {"V$SESSION", "V$STATNAME", "V$SESSTAT", "V$SQLTEXT", "V$OPEN_CURSOR",
                                          "V$LOCK", "V$ROLLNAME", "DBA_OBJECTS", "AUDIT_ACTIONS"};
    static const UINT kWarnings[9] = {0, 0, 0, 1001, 1000, 1002, 1015, 1005, 1016};
    for (int i = 0; i < 9; ++i) {
        if (pData->FindItem(kNames[i], 0, -1) >= 0) {
            m_bAvailable[i] = 1;
            continue;
        }
        // A missing required view ends the search at once: the views after it keep the flag 0 even
        // if the server lists them.
        if (i < 3) {
            delete pData;
            LythString text;
            text.Format(Message(3).GetString(), kNames[i]);
            return Box(text, kFatal);
        }
        // The answer is ignored, since an optional view that is missing costs a warning but not
        // the load.
        Box(Message(kWarnings[i]), kWarning);
    }
    delete pData;

    if (!Run(pStmt, Resource(IDS_HLX_PLAN_TABLE))) {
        m_bAvailable[PlanTable] = 1;
        return Box(ErrorText(pStmt) + Message(1014), kWarning);
    }
    pData = pStmt->GetData();
    // The OK box answers 1, so the load goes on with the flag for the plan table still 0.
    if (pData == nullptr) return Box(Message(1006), kWarning);
    if (pData->FindItem("PLAN_TABLE", 0, -1) >= 0)
        m_bAvailable[PlanTable] = 1;
    else
        Box(Message(1004), kWarning);
    delete pData;
    return 1;
}

int HLXMetaData::LoadMetadata(CDocument* pDoc, CoFimbStmt* pStmt)
{
    if (pDoc != nullptr) pDoc->BeginWaitCursor();
    // The position in this array is also the TableType and the index into m_pDataSets and
    // m_nCounts, so the order must stay as it is.
    static const UINT kQueries[3] = {IDS_HLX_SESSION_COLUMNS, IDS_HLX_STATISTIC_NAMES, IDS_HLX_AUDIT_ACTIONS};
    for (int i = 0; i < 3; ++i) {
        if (i == AuditActions) {
            // The audit actions are optional: without the view (already
            // warned about) nothing is asked, and a failing query is a
            // warning, not the end of the load.
            if (!m_bAvailable[AuditActionsTable]) continue;
            if (!Run(pStmt, Resource(kQueries[i]))) {
                Box(ErrorText(pStmt) + "\n" + Message(1016), kWarning);
                continue;
            }
            m_bAuditQueried = 1;
        } else if (!Run(pStmt, Resource(kQueries[i]))) {
            const int nAnswer = Box(ErrorText(pStmt), kFatal);
            // The wait cursor has to be ended on this early return as well. Data sets read before
            // the failure stay held until the next Reset or the destructor.
            if (pDoc != nullptr) pDoc->EndWaitCursor();
            return nAnswer;
        }
        // The object takes over the data set and deletes it in Reset, or in BuildAuditActions for
        // the audit rows.
        m_pDataSets[i] = pStmt->GetData();
        if (m_pDataSets[i] != nullptr) m_nCounts[i] = RowCount(m_pDataSets[i]);
    }
    // Needs the statistic names read by the loop above. The audit table is built even when this
    // step fails, and the result returned is that of the class index.
    const int nResult = BuildStatClassIndex(pStmt);
    BuildAuditActions();
    if (pDoc != nullptr) pDoc->EndWaitCursor();
    return nResult;
}

int HLXMetaData::MapStatClass(unsigned long nClass)
{
    int nIndex;
    switch (nClass) {
    case 0: return 0;   // belongs to no class list, counted nowhere
    case 1: nIndex = 1; break;
    case 2: nIndex = 2; break;
    case 4: nIndex = 3; break;
    case 8: nIndex = 4; break;
    case 16: nIndex = 5; break;
    case 32: nIndex = 6; break;
    case 64: nIndex = 7; break;
    case 128: nIndex = 8; break;
    default: nIndex = 9; break;
    }
    // Class lists use table types 6 to 14, so class 8 (index 4) raises the count of type 9. Class
    // 0 has to return earlier: with index 0 this line would raise the fixed count of
    // SessionSummary.
    ++m_nCounts[SessionSummary + nIndex];
    return nIndex;
}

int HLXMetaData::BuildStatClassIndex(CoFimbStmt* pStmt)
{
    // After a failure here on a fresh load the class counts are 0 and the index is null, so walks
    // over the class lists end at once.
    if (!Run(pStmt, kStatClassPairsSql)) return Box(ErrorText(pStmt), kClassFailure);
    GorvDataSet* pClasses = pStmt->GetData();
    // MapStatClass only adds, so the counts must start from 0 before the names are classified.
    for (int t = StatClass1; t <= StatClass9; ++t) m_nCounts[t] = 0;
    const GorvDataSet* pNames = m_pDataSets[StatisticNames];
    const int nNames = pNames != nullptr ? m_nCounts[StatisticNames] : 0;
    // Holds one class index for each statistic row. The counts are complete only after this pass,
    // and the index is then filled class by class.
    std::vector<int> classOf(size_t(nNames), 0);
    for (int r = 0; r < nNames; ++r) {
        // A statistic whose name the class query does not list has no class.
        const int k = pClasses != nullptr ? pClasses->FindItem(pNames->GetItem(r, 0).GetString(), 0, -1) : -1;
        unsigned long nClass = 0;
        // A class that is not a plain decimal number leaves the row at 0, as if it had no class.
        if (k >= 0 && ParseDecimal(pClasses->GetItem(k, 1), &nClass)) classOf[size_t(r)] = MapStatClass(nClass);
    }
    delete pClasses;

    delete[] m_pStatIndex;
    m_pStatIndex = new WORD[size_t(nNames) + 1];
    m_nStatIndex = 0;
    for (int c = 1; c <= 9; ++c)
        for (int r = 0; r < nNames; ++r)
            if (classOf[size_t(r)] == c) m_pStatIndex[m_nStatIndex++] = WORD(r);
    m_nClassStart[0] = 0;
    // Each class begins where the one before it ends. With one row in class 1, two in class 2, one
    // in class 4 and one in class 9, the starts are 0, 1, 3, 3, 4, 4, 4, 4, 4.
    for (int k = 1; k <= 8; ++k) m_nClassStart[k] = WORD(m_nClassStart[k - 1] + m_nCounts[SessionSummary + k]);
    return 1;
}

void HLXMetaData::BuildAuditActions()
{
    GorvDataSet* pData = m_pDataSets[AuditActions];
    if (pData == nullptr) {
        // Only a query that ran and gave nothing is news; a missing view
        // or a failed query was already shown.
        if (m_bAuditQueried) AfxMessageBox(Message(1016).GetString(), MB_OK);
        return;
    }
    // Sized by the largest action number read: rows without a usable
    // number take no entry.
    long nSize = 0;
    for (int r = 0; r < pData->NumRows(); ++r) {
        unsigned long n = 0;
        // Numbers 0, 1, 3 and 5 give a size of 6. The limit keeps a single huge number from asking
        // for a huge array.
        if (ParseDecimal(pData->GetItem(r, 0), &n) && n <= kMaxAuditAction && long(n) + 1 > nSize) nSize = long(n) + 1;
    }
    // The empty parentheses set the entries to null, which later means "no name". The extra entry
    // keeps the table non-null even without usable rows, so GetAuditAction can tell it from one
    // never built.
    m_ppAuditActions = new LythString*[size_t(nSize) + 1]();
    m_nAuditActions = nSize;
    for (int r = 0; r < pData->NumRows(); ++r) {
        unsigned long n = 0;
        // The same test as in the sizing pass, so n is below nSize here.
        if (!ParseDecimal(pData->GetItem(r, 0), &n) || n > kMaxAuditAction) continue;
        LythString name = pData->GetItem(r, 1);
        if (name.IsEmpty()) continue;
        // When a number occurs twice, the later row with a name wins and the earlier text is
        // freed.
        delete m_ppAuditActions[n];
        m_ppAuditActions[n] = new LythString(name);
    }
    delete pData;
    m_pDataSets[AuditActions] = nullptr;
}

void HLXMetaData::GetTableName(TableType type, LythString* pText)
{
    if (pText == nullptr) {
        AduAssertFailedLine("hlxmeta", 676);
        return;
    }
    // The cast turns negative values into large ones, so one comparison covers both ends. The
    // caller's text is left as it was.
    if (unsigned(type) >= TableTypeCount) return;
    pText->LoadMessage(UINT(m_nTableNameIds[type]), kFacility, 0);
}

void HLXMetaData::GetColumnName(TableType type, WORD nIndex, LythString* pText)
{
    if (pText == nullptr || unsigned(type) >= TableTypeCount) return;
    if (type == SessionSummary) {
        // Accepts index 5 as well, one more than GetNextColumn walks through, because the count of
        // this type is 5.
        if (nIndex <= 5) pText->LoadMessage(3037 + nIndex, kFacility, 0);
        return;
    }
    const GorvDataSet* pData = nullptr;
    if (type <= AuditActions)
        pData = m_pDataSets[type];
    else if (type >= StatClass1)
        pData = m_pDataSets[StatisticNames];
    // For a statistic class nIndex is a row of the whole statistic list, the value GetNextColumn
    // stores in *pIndex, and not a position within the class.
    if (pData != nullptr && nIndex < pData->NumRows()) *pText = pData->GetItem(nIndex, 0);
}

int HLXMetaData::GetNextColumn(TableType type, WORD* pPosition, LythString* pText, WORD* pIndex)
{
    if (pPosition == nullptr) {
        AduAssertFailedLine("hlxmeta", 628);
        return 0;
    }
    if (pText == nullptr) {
        AduAssertFailedLine("hlxmeta", 629);
        return 0;
    }
    // Ends the walk and also keeps the increment below from wrapping, as the position is less than
    // a WORD count here. Types 3 and 4 have a count of 0 and stop here.
    if (unsigned(type) >= TableTypeCount || *pPosition >= m_nCounts[type]) return 0;
    WORD nRow = *pPosition;
    if (type <= OpenCursors) {
        const GorvDataSet* pData = type <= AuditActions ? m_pDataSets[type] : nullptr;
        if (pData != nullptr) *pText = pData->GetItem(nRow, 0);
    } else if (type == SessionSummary) {
        pText->LoadMessage(3037 + nRow, kFacility, 0);
    } else {
        // The position counts within the class and the index array turns it into a statistic row.
        // For type 7 with class 2 starting at 1, position 1 reads entry 2.
        const int i = m_nClassStart[type - StatClass1] + *pPosition;
        if (i >= m_nStatIndex) return 0;
        nRow = m_pStatIndex[i];
        if (m_pDataSets[StatisticNames] != nullptr) *pText = m_pDataSets[StatisticNames]->GetItem(nRow, 0);
    }
    if (pIndex != nullptr) *pIndex = nRow;
    ++*pPosition;
    return 1;
}

WORD HLXMetaData::TranslateColumnIndex(TableType type, WORD nIndex, WORD* pColumns)
{
    if (pColumns == nullptr) return 0;
    // The second value of a pair is used only where kCount says 2. pColumns must therefore have
    // room for two entries when a pseudo-column is asked for.
    static const WORD kPseudo[6][2] = {{39, 40}, {12, 0}, {20, 0}, {3, 0}, {4, 5}, {119, 120}};
    static const WORD kCount[6] = {2, 1, 1, 1, 2, 2};
    if (type == SessionSummary && nIndex <= 5) {
        pColumns[0] = kPseudo[nIndex][0];
        if (kCount[nIndex] == 2) pColumns[1] = kPseudo[nIndex][1];
        return kCount[nIndex];
    }
    // Other indexes pass through unchanged, including a SessionSummary index above 5: 9 gives the
    // single column 9.
    pColumns[0] = nIndex;
    return 1;
}

void HLXMetaData::GetAuditAction(DWORD nAction, LythString* pText)
{
    if (pText == nullptr) return;
    if (m_ppAuditActions == nullptr) {
        *pText = "";   // the table was never built: an empty text
        return;
    }
    // The size is compared before the entry is read, so an action such as 0xFFFFFFFF gets the same
    // message as a gap in the table.
    if (nAction < DWORD(m_nAuditActions) && m_ppAuditActions[nAction] != nullptr)
        *pText = *m_ppAuditActions[nAction];
    else
        pText->LoadMessage(3200, kFacility, 0);
}

int HLXMetaData::IsTableAvailable(AvailableTables value)
{
    // Tested on its own because 9 lies within the range but names no table.
    if (value == Unused9) {
        AduAssertFailedLine("hlxmeta", 803);
        return 0;
    }
    if (unsigned(value) >= AvailableTableCount) {
        AduAssertFailedLine("hlxmeta", 804);
        return 0;
    }
    return m_bAvailable[value];
}
