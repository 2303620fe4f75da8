// QELCollection and QELCollectionMgr: collection records, their rows, usage
// and limits, their status texts and images, and the list loads and counts.
#include "qelcollection.h"

#include "qelapp.h"
#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qeldbstatement.h"
#include "qeleventset.h"
#include "qelinstallation.h"
#include "qelrecordio.h"
#include "qelrestext.h"
#include "qelstatements.h"

#include <cstring>

namespace {

// Stores trace collections in the repository and reads them back, singly or as lists. A new record
// arrives as wizard texts, which InsertRows converts and writes with its event set usage and
// limits inside the single update that RepositoryInsert commits or rolls back. Create fills one
// object by id, while QELCollectionMgr fetches rows into its own members and turns them into list
// entries. Both read the format password as enciphered bytes in a scratch buffer that is wiped
// after use. Bound variables follow the order of the SQL statement, so the two must change
// together.
const UINT MSG_INSERT_FAILED = 35;

// Collection status codes and their display texts (string resources).
const QELCodeText g_statusTexts[] = {
    {QELCOL_CREATED, 179, "Created"},
    {QELCOL_RUNNING, 180, "Running"},
    {QELCOL_COMPLETED, 181, "Completed"},
    {QELCOL_STOPPING, 182, "Stopping"},
    {QELCOL_STOPPED, 183, "Stopped"},
    {QELCOL_DELETING_FILES, 184, "Deleting Files"},
    {QELCOL_FILES_DELETED, 185, "Deleted Files"},
    {QELCOL_FORMATTED, 181, "Completed"},
    {QELCOL_START_FAILED, 217, "Unknown"},
    {QELCOL_FORMAT_PENDING, 181, "Completed"},
};
const UINT IDS_STATUS_UNKNOWN = 217;

// The wizard's format modes.
const UINT IDS_FORMAT_PARTIAL = 155;
const UINT IDS_FORMAT_NO = 157;

// Navigator images of collections.
enum {
    // Active and done each have a variant 10 higher (1 and 11, 2 and 12) for a collection with an
    // inactive product; a failed start has a single image.
    IMAGE_ACTIVE = 1,
    IMAGE_DONE = 2,
    IMAGE_FAILED = 9,
    IMAGE_ACTIVE_PRODUCT_GONE = 11,
    IMAGE_DONE_PRODUCT_GONE = 12
};

int ToInt(const LythString& str)
{
    int n = 0;
    str.ConvertToInteger(n);    // 0 when not numeric
    return n;
}

LythString Decimal(int n)
{
    LythString str;
    str.Format("%d", n);
    return str;
}

// The select fills a local that is copied out on success, so a failure leaves the caller's count
// as it was. CountByTexts works the same way.
PimoResult CountByIntAndInt(const char* pszSQL, int nFirst, int nSecond, int& nCount)
{
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nFirst));
    binds.AddBind(QELDbValue(nSecond));
    int nFetched = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(nFetched));
    PimoResult result = QELObject::SelectOneRow(pszSQL, &binds, columns);
    if (result.Succeeded())
        nCount = nFetched;
    return result;
}

// One count by up to four texts bound :1.. in order; the first (the node
// name) lower-cased.
PimoResult CountByTexts(const char* pszSQL, std::initializer_list<LythString> keys, int& nCount)
{
    // The array stands outside the loop so that the bound texts are still alive when the select
    // runs. It has room for four keys, the most that a caller here passes.
    LythString texts[4];
    QELDbBindList binds;
    int i = 0;
    for (const LythString& key : keys) {
        texts[i] = key;
        // InsertRows stores the node name in lower case, so the key has to be lowered to match.
        // This relies on callers passing the node first; the other keys are used as given.
        if (i == 0)
            texts[i].MakeLower();
        binds.AddBind(QELDbValue(texts[i]));
        ++i;
    }
    int nFetched = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(nFetched));
    PimoResult result = QELObject::SelectOneRow(pszSQL, &binds, columns);
    if (result.Succeeded())
        nCount = nFetched;
    return result;
}


}  // namespace

IMPLEMENT_DYNCREATE(QELCollection, QELObject)

QELCollection::QELCollection()
    : m_pEventSetChoices(nullptr), m_nAutoFormatID(0), m_nCollectionID(-1), m_nResultsFileMax(0),
      m_nFormatFlags(0), m_nCommitInterval(0), m_nPartialFormat(0),
      m_storedPassword(m_abStored, 0, QELPassword::STORED_CAPACITY)
{
}

// Builds a collection not yet stored: the status is created and the id stays -1 until
// RepositoryInsert succeeds. Size, commit interval and format mode are held as texts, and their
// numeric counterparts stay 0. The limit lists are copied, but the event set choices are kept as a
// pointer, so that list must still exist when the insert runs.
QELCollection::QELCollection(const LythString& strName, const LythString& strNodeName,
                             const LythString& strArduneHome, const LythString& strDescription,
                             const LythString& strResultsFile, const LythString& strResultsFileMax,
                             const LythString& strFormatUsername, const LythString& strFormatPassword,
                             const LythString& strFormatService, const LythString& strScheduleString,
                             const LythString& strFormatMode, const LythString& strCommitInterval,
                             const LythString& strDurationSeconds, CObList* pEventSetChoices,
                             const QELUserLimitList* pUserLimits, const QELEventLimitList* pEventLimits)
    : QELObject(strName, QELCOL_CREATED), m_strNodeName(strNodeName), m_strArduneHome(strArduneHome),
      m_strDescription(strDescription), m_strResultsFile(strResultsFile), m_strResultsFileMax(strResultsFileMax),
      m_strFormatUsername(strFormatUsername), m_strFormatPassword(strFormatPassword),
      m_strFormatService(strFormatService), m_strScheduleString(strScheduleString), m_strFormatMode(strFormatMode),
      m_strCommitInterval(strCommitInterval), m_strDurationSeconds(strDurationSeconds),
      m_pEventSetChoices(pEventSetChoices), m_nAutoFormatID(0), m_nCollectionID(-1), m_nResultsFileMax(0),
      m_nFormatFlags(0), m_nCommitInterval(0), m_nPartialFormat(0),
      m_storedPassword(m_abStored, 0, QELPassword::STORED_CAPACITY)
{
    if (pUserLimits)
        m_userLimits.Copy(*pUserLimits);
    if (pEventLimits)
        m_eventLimits.Copy(*pEventLimits);
}

// Builds a collection from a fetched row, as AddRow does. Here the numeric members carry the file
// size, commit interval and format flags, and their text counterparts are not filled. There are no
// event set choices, and limits are not loaded.
QELCollection::QELCollection(const LythString& strName, int nStatus, const LythString& strDescription,
                             const LythString& strScheduleString, const LythString& strResultsFile,
                             int nResultsFileMax, const LythString& strFormatUsername,
                             const LythString& strFormatPassword, const LythString& strFormatService,
                             int nFormatFlags, int nCommitInterval, short nPartialFormat, int nCollectionID,
                             const LythString& strNodeName, const LythString& strArduneHome,
                             const LythString& strDurationSeconds)
    : QELObject(strName, nStatus), m_strNodeName(strNodeName), m_strArduneHome(strArduneHome),
      m_strDescription(strDescription), m_strResultsFile(strResultsFile), m_strFormatUsername(strFormatUsername),
      m_strFormatPassword(strFormatPassword), m_strFormatService(strFormatService),
      m_strScheduleString(strScheduleString), m_strDurationSeconds(strDurationSeconds),
      m_pEventSetChoices(nullptr), m_nAutoFormatID(0), m_nCollectionID(nCollectionID),
      m_nResultsFileMax(nResultsFileMax), m_nFormatFlags(nFormatFlags), m_nCommitInterval(nCommitInterval),
      m_nPartialFormat(nPartialFormat), m_storedPassword(m_abStored, 0, QELPassword::STORED_CAPACITY)
{
}

QELCollection::~QELCollection()
{
    // SecureZeroMemory is used because a plain memset on memory about to be released may be
    // optimised away.
    SecureZeroMemory(m_abStored, sizeof(m_abStored));
}

PimoResult QELCollection::RepositoryInsert()
{
    QELRepositoryUpdate update;
    int nInsertedID = -1;
    PimoResult result = InsertRows(nInsertedID);
    // No message is shown here, since the step that failed has already reported it.
    if (result.Failed()) {
        update.Rollback();
        return result;
    }
    result = update.Commit();
    if (result.Failed()) {
        // A failed commit has not been reported by any statement, so it is shown here.
        QELApp::DisplayMessageResult(MSG_INSERT_FAILED, result, 0);
        update.Rollback();
        return result;
    }
    // The id is taken over after the commit, so a failed insert leaves the object with its earlier
    // id.
    m_nCollectionID = nInsertedID;
    return result;
}

// The statements of RepositoryInsert inside its update; the first failure
// is answered (already reported by the statement that met it).
PimoResult QELCollection::InsertRows(int& nInsertedID)
{
    int nEnvironmentID = 0;
    // The row refers to its environment by id, so an unknown node and home end the insert before
    // anything is written.
    PimoResult result = QELEnviron::GetEnvironmentID(m_strNodeName, m_strArduneHome, nEnvironmentID);
    if (result.Failed())
        return result;

    LythString strName(m_strName), strDescription(m_strDescription), strSchedule(m_strScheduleString),
        strResultsFile(m_strResultsFile), strUser(m_strFormatUsername), strService(m_strFormatService),
        strNode(m_strNodeName);
    // Lowered in a copy, so the object keeps the name as entered while the repository holds the
    // form that the node queries search for.
    strNode.MakeLower();
    int nStatus = QELCOL_CREATED;
    // These texts may be empty or not numeric, in which case 0 is stored; "10" is stored as 10.
    int nResultsFileMax = ToInt(m_strResultsFileMax);
    int nCommitInterval = ToInt(m_strCommitInterval);
    int nDuration = ToInt(m_strDurationSeconds);
    // The mode text becomes two columns: "No" gives flags 0 and partial 0, "Partial" gives 1 and
    // 1, and any other text gives 1 and 0. The comparison is with the resource text, so the mode
    // must come from the same resources.
    int nFormatFlags = m_strFormatMode == QELResText(IDS_FORMAT_NO, "No") ? 0 : 1;
    short nPartial = m_strFormatMode == QELResText(IDS_FORMAT_PARTIAL, "Partial") ? 1 : 0;

    BYTE abStored[QELPassword::STORED_CAPACITY];
    int nStored = 0;
    // The user name takes part in the enciphering and is passed again to Decipher, so a stored
    // password belongs to the name stored with it.
    result = QELPassword::Encipher(m_strFormatUsername, m_strFormatPassword, abStored, nStored);
    if (result.Failed()) {
        QELApp::DisplayMessageResult(MSG_INSERT_FAILED, result, 0);
        return result;
    }
    // The length is the number of enciphered bytes, not the size of the array, so the unused rest
    // is not bound.
    QELByteBuffer stored(abStored, nStored, QELPassword::STORED_CAPACITY);

    QELDbBindList binds;
    // Fifteen values follow, in the parameter order of the insert statement. Moving or adding one
    // without changing the statement would put values into the wrong columns.
    binds.AddBind(QELDbValue(strName));
    binds.AddBind(QELDbValue(nEnvironmentID));
    binds.AddBind(QELDbValue(nStatus));
    binds.AddBind(QELDbValue(strDescription));
    binds.AddBind(QELDbValue(strSchedule));
    binds.AddBind(QELDbValue(strResultsFile));
    binds.AddBind(QELDbValue(nResultsFileMax));
    binds.AddBind(QELDbValue(strUser));
    binds.AddBind(QELDbValue(stored));
    binds.AddBind(QELDbValue(strService));
    binds.AddBind(QELDbValue(nFormatFlags));
    binds.AddBind(QELDbValue(nCommitInterval));
    binds.AddBind(QELDbValue(nPartial));
    binds.AddBind(QELDbValue(strNode));
    binds.AddBind(QELDbValue(nDuration));
    result = ExecuteInsert(QELSql::CollectionRepositoryInsert, binds);
    // Wiped before the result is looked at, so the bytes are cleared whether or not the insert
    // succeeded.
    SecureZeroMemory(abStored, sizeof(abStored));
    if (result.Failed())
        return result;
    // The id this insert drew, whatever other rows bear the same name.
    QELDbColumnList idColumns;
    idColumns.AddColumn(QELDbValue(nInsertedID));
    result = SelectOneRow(QELSql::CollectionInsertedID, nullptr, idColumns);
    if (result.Failed())
        return result;

    // Without event set choices the collection row alone is a complete insert.
    if (!m_pEventSetChoices)
        return result;
    POSITION pos = m_pEventSetChoices->GetHeadPosition();
    while (pos) {
        // The cast is unchecked, so the list may hold nothing but QELEventSetChoice objects.
        const QELEventSetChoice* pChoice = static_cast<const QELEventSetChoice*>(m_pEventSetChoices->GetNext(pos));
        int nCollectionID = -1;
        result = GetID(m_strName, nCollectionID);
        if (result.Failed())
            return result;
        result = QELEventSetMgr::InsertUsage(nCollectionID, pChoice->GetProductName(), pChoice->GetEventSetName());
        if (result.Failed())
            return result;
        // User and event limits are written just for a choice of the database product; other
        // products get their usage row alone.
        if (pChoice->IsDatabaseProduct()) {
            // A failed limit row must fail the collection, not only the
            // last row of its list: no collection is stored with part of
            // its limits.
            PimoResult firstFailure;
            m_userLimits.RepositoryInsert(nCollectionID, &firstFailure);
            if (firstFailure.Failed())
                return firstFailure;
            m_eventLimits.RepositoryInsert(nCollectionID, &firstFailure);
            if (firstFailure.Failed())
                return firstFailure;
        }
    }
    return result;
}

// Loads this object from the row with the given id, then its limits. The returned result speaks
// for the collection row alone.
PimoResult QELCollection::Create(int nCollectionID)
{
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nCollectionID));
    // The length offers the whole buffer to the fetch, which then replaces it with the number of
    // bytes delivered. Left at 0, it would define a column without room.
    m_storedPassword.Set(m_abStored, QELPassword::STORED_CAPACITY, QELPassword::STORED_CAPACITY);
    int nDuration = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(m_strName));
    columns.AddColumn(QELDbValue(m_nStatus));
    columns.AddColumn(QELDbValue(m_strDescription));
    columns.AddColumn(QELDbValue(m_strScheduleString));
    columns.AddColumn(QELDbValue(m_strResultsFile));
    // File size and commit interval are fetched straight into the text members, unlike in
    // QELCollectionMgr::Load, which uses numbers. The column order differs as well: the id is not
    // selected here, and the automatic format id comes last.
    columns.AddColumn(QELDbValue(m_strResultsFileMax));
    columns.AddColumn(QELDbValue(m_strFormatUsername));
    columns.AddColumn(QELDbValue(m_storedPassword));
    columns.AddColumn(QELDbValue(m_strFormatService));
    columns.AddColumn(QELDbValue(m_nFormatFlags));
    columns.AddColumn(QELDbValue(m_strCommitInterval));
    columns.AddColumn(QELDbValue(m_nPartialFormat));
    columns.AddColumn(QELDbValue(m_strNodeName));
    columns.AddColumn(QELDbValue(m_strArduneHome));
    columns.AddColumn(QELDbValue(nDuration));
    columns.AddColumn(QELDbValue(m_nAutoFormatID));
    PimoResult result = SelectOneRow(QELSql::CollectionCreate, &binds, columns);

    // Only a fetched row holds stored bytes to decipher.
    if (result.Succeeded() && m_storedPassword.GetLength() > 0)
        m_strFormatPassword = QELPassword::Decipher(m_strFormatUsername, m_abStored, m_storedPassword.GetLength());
    // Runs after a failed select too. With the length back at 0, the buffer no longer claims to
    // hold a password.
    SecureZeroMemory(m_abStored, sizeof(m_abStored));
    m_storedPassword.SetLength(0);

    // The pointer is dropped without deleting the list, as a loaded collection has no pending
    // choices.
    m_pEventSetChoices = nullptr;
    m_nCollectionID = nCollectionID;
    // The duration is fetched as a number but kept as text, so 3600 becomes "3600". After a failed
    // select the old text stays.
    if (result.Succeeded())
        m_strDurationSeconds = Decimal(nDuration);
    m_userLimits.RepositoryLoad(nCollectionID);
    m_eventLimits.RepositoryLoad(nCollectionID);
    return result;
}

PimoResult QELCollection::RepositoryDelete(const LythString& strName)
{
    LythString strKey(strName);
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strKey));
    return ExecuteDelete(QELSql::CollectionRepositoryDelete, binds);
}

// The id tells apart collections that share a name, which RepositoryDelete's key cannot do.
PimoResult QELCollection::RepositoryDeleteByID(int nCollectionID)
{
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nCollectionID));
    return ExecuteDelete(QELSql::CollectionRepositoryDeleteByID, binds);
}

PimoResult QELCollection::GetID(const LythString& strName, int& nID)
{
    return SelectIntByTextRequired(QELSql::CollectionGetID, strName, nID);
}

PimoResult QELCollection::SetStatus(const LythString& strName, int nStatus)
{
    return UpdateIntByText(QELSql::CollectionSetStatus, strName, nStatus);
}

PimoResult QELCollection::GetStatus(const LythString& strName, int& nStatus)
{
    return SelectIntByTextRequired(QELSql::CollectionGetStatus, strName, nStatus);
}

// The flag is true for any count above 0 and keeps the caller's value when the query fails.
PimoResult QELCollection::IsFormatted(const LythString& strName, BOOL& bFormatted)
{
    int nCount = 0;
    PimoResult result = SelectIntByText(QELSql::CollectionIsFormatted, strName, nCount);
    if (result.Succeeded())
        bFormatted = nCount > 0;
    return result;
}

// Counts the products of the collection whose active state equals nActive, so 0 asks for the
// inactive ones. Products come from two sources, each with its own query, and the counts are
// added: 2 and 1 give 3.
PimoResult QELCollection::GetProductCountActive(const LythString& strName, int nActive, int& nCount)
{
    // Set first so that a failure of the id lookup or the first query leaves 0 and not an old
    // value.
    nCount = 0;
    int nCollectionID = -1;
    PimoResult result = GetID(strName, nCollectionID);
    if (result.Failed()) {
        // Counting with an id that was never found would count nothing
        // meaningful; the failure is the answer.
        QELLogStepFailure("QELCollection::GetID", result);
        return result;
    }
    int nFdfCount = 0, nServiceCount = 0;
    result = CountByIntAndInt(QELSql::CollectionCountActiveFdfProducts, nCollectionID, nActive, nFdfCount);
    if (result.Failed())
        return result;
    result = CountByIntAndInt(QELSql::CollectionCountActiveServiceProducts, nCollectionID, nActive, nServiceCount);
    // If the second query fails, its share is still 0 and the sum covers the first source alone,
    // so callers must check the result before using the count.
    nCount = nFdfCount + nServiceCount;
    return result;
}

PimoResult QELCollection::UpdateAutoFormatID(const LythString& strName, int nAutoFormatID)
{
    int nCollectionID = -1;
    PimoResult result = GetID(strName, nCollectionID);
    if (result.Failed()) {
        // An update by an id that was never found would write nothing or
        // the wrong row; the failure is the answer.
        QELLogStepFailure("QELCollection::GetID", result);
        return result;
    }
    return UpdateIntByInt(QELSql::CollectionUpdateAutoFormatID, nCollectionID, nAutoFormatID);
}

// Several codes share a text: formatted and format pending both read as "Completed", like
// completed itself. A failed start and a code missing from the table read as "Unknown".
LythString QELCollection::GetStatusText(int nStatus)
{
    return QELCodeTextOf(g_statusTexts, nStatus, IDS_STATUS_UNKNOWN, "Unknown");
}

LythString QELCollection::GetStatusText() const
{
    return GetStatusText(m_nStatus);
}

// Chooses the image from the status and from whether a product of the collection is inactive. Each
// call queries the repository, so it costs more than a plain getter.
int QELCollection::GetImageIndex() const
{
    int nInactive = 0;
    PimoResult result = GetProductCountActive(m_strName, 0, nInactive);
    if (result.Failed()) {
        QELLogStepFailure("QELCollection::GetProductCountActive", result);
        // A failed query is logged and treated as no inactive product, so the collection still
        // gets an image. The reset is needed because the count may hold a partial sum.
        nInactive = 0;
    }
    switch (m_nStatus) {
    case QELCOL_CREATED:
    case QELCOL_RUNNING:
        // A running collection with one inactive product gives 11, with none 1.
        return nInactive != 0 ? IMAGE_ACTIVE_PRODUCT_GONE : IMAGE_ACTIVE;
    case QELCOL_START_FAILED:
        return IMAGE_FAILED;
    case QELCOL_FILES_DELETED:
        // Once the files are deleted this image is used whatever the product count says.
        return IMAGE_DONE_PRODUCT_GONE;
    default:
        // Covers completed, stopping, stopped, deleting files, formatted, format pending and any
        // code not named above.
        return nInactive != 0 ? IMAGE_DONE_PRODUCT_GONE : IMAGE_DONE;
    }
}

// Serves all the GetCollections queries. Each column is tied to a member that the fetch overwrites
// row by row, and AddRow copies the members into a new list entry. Every statement passed in must
// therefore select these sixteen columns in this order.
PimoResult QELCollectionMgr::Load(const char* pszSQL, QELDbBindList* pBindList)
{
    // The full capacity is offered for the first row; AddRow restores it for the rows after that.
    m_storedPassword.Set(m_abStored, QELPassword::STORED_CAPACITY, QELPassword::STORED_CAPACITY);
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(m_strName));
    columns.AddColumn(QELDbValue(m_nStatus));
    columns.AddColumn(QELDbValue(m_strDescription));
    columns.AddColumn(QELDbValue(m_strScheduleString));
    columns.AddColumn(QELDbValue(m_strResultsFile));
    columns.AddColumn(QELDbValue(m_nResultsFileMax));
    columns.AddColumn(QELDbValue(m_strFormatUsername));
    columns.AddColumn(QELDbValue(m_storedPassword));
    columns.AddColumn(QELDbValue(m_strFormatService));
    columns.AddColumn(QELDbValue(m_nFormatFlags));
    columns.AddColumn(QELDbValue(m_nCommitInterval));
    columns.AddColumn(QELDbValue(m_nPartialFormat));
    columns.AddColumn(QELDbValue(m_nCollectionID));
    columns.AddColumn(QELDbValue(m_strNodeName));
    columns.AddColumn(QELDbValue(m_strArduneHome));
    columns.AddColumn(QELDbValue(m_nDuration));
    PimoResult result = FetchAll(pszSQL, pBindList, columns);
    // The last row's enciphered bytes would otherwise stay in the manager after the load.
    SecureZeroMemory(m_abStored, sizeof(m_abStored));
    return result;
}

// The column list goes unused because the row's values are already in the members bound by Load.
void QELCollectionMgr::AddRow(QELDbColumnList&)
{
    LythString strPassword;
    // A row without stored bytes yields an empty password and is not deciphered.
    if (m_storedPassword.GetLength() > 0)
        strPassword = QELPassword::Decipher(m_strFormatUsername, m_abStored, m_storedPassword.GetLength());
    AddTail(new QELCollection(m_strName, m_nStatus, m_strDescription, m_strScheduleString, m_strResultsFile,
                              m_nResultsFileMax, m_strFormatUsername, strPassword, m_strFormatService,
                              m_nFormatFlags, m_nCommitInterval, m_nPartialFormat, m_nCollectionID,
                              m_strNodeName, m_strArduneHome, Decimal(m_nDuration)));
    // The fetch has cut the length down to this row's bytes. Without the reset, a row that
    // delivered 16 bytes would leave the next one room for just 16.
    m_storedPassword.SetLength(QELPassword::STORED_CAPACITY);
}

PimoResult QELCollectionMgr::GetCollections()
{
    return Load(QELSql::CollectionMgrGetCollections, nullptr);
}

PimoResult QELCollectionMgr::GetCollections(const LythString& strNodeName)
{
    LythString strNode(strNodeName);
    // The key is lowered in a copy to match the stored node names; the other overloads that take a
    // node do the same.
    strNode.MakeLower();
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strNode));
    return Load(QELSql::CollectionMgrGetCollectionsOfNode, &binds);
}

PimoResult QELCollectionMgr::GetCollectionsProduct(const LythString& strNodeName, const LythString& strProduct)
{
    LythString strNode(strNodeName), strProductVar(strProduct);
    strNode.MakeLower();
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strNode));
    binds.AddBind(QELDbValue(strProductVar));
    return Load(QELSql::CollectionMgrGetCollectionsProduct, &binds);
}

PimoResult QELCollectionMgr::GetCollections(const LythString& strNodeName, const LythString& strArduneHome,
                                            const LythString& strProduct)
{
    // Just the node is lowered; home and product are compared in the case given.
    LythString strNode(strNodeName), strHome(strArduneHome), strProductVar(strProduct);
    strNode.MakeLower();
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strNode));
    binds.AddBind(QELDbValue(strHome));
    binds.AddBind(QELDbValue(strProductVar));
    return Load(QELSql::CollectionMgrGetCollectionsOfProduct, &binds);
}

// The count overloads narrow step by step from node to home, product and event set. Each has its
// own statement, whose parameters follow the order of the braces, node first.
PimoResult QELCollectionMgr::GetCollectionCount(const LythString& strNodeName, int& nCount)
{
    return CountByTexts(QELSql::CollectionMgrCountOfNode, {strNodeName}, nCount);
}

PimoResult QELCollectionMgr::GetCollectionCount(const LythString& strNodeName, const LythString& strArduneHome,
                                                int& nCount)
{
    return CountByTexts(QELSql::CollectionMgrCountOfHome, {strNodeName, strArduneHome}, nCount);
}

PimoResult QELCollectionMgr::GetCollectionCount(const LythString& strNodeName, const LythString& strArduneHome,
                                                const LythString& strProduct, int& nCount)
{
    return CountByTexts(QELSql::CollectionMgrCountOfProduct, {strNodeName, strArduneHome, strProduct}, nCount);
}

PimoResult QELCollectionMgr::GetCollectionCount(const LythString& strNodeName, const LythString& strArduneHome,
                                                const LythString& strProduct, const LythString& strEventSet,
                                                int& nCount)
{
    return CountByTexts(QELSql::CollectionMgrCountOfEventSet, {strNodeName, strArduneHome, strProduct, strEventSet},
                        nCount);
}

PimoResult QELCollectionMgr::GetNextCollectionNumber(int& nNumber)
{
    int nFetched = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(nFetched));
    PimoResult result = QELObject::SelectOneRow(QELSql::CollectionMgrGetNextCollectionNumber, nullptr, columns);
    // On failure the caller's number is left untouched, so the result must be checked before the
    // number is used.
    if (result.Succeeded())
        nNumber = nFetched;
    return result;
}
