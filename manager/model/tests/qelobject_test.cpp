// The record helpers and the list load: one unit of work each, and every
// failure reported exactly once with its message (35 insert, 36 update, 37
// delete, 38 query) followed by the error text.
#include "fakesession.h"

#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qeldbstatement.h"
#include "qelobject.h"
#include "qelobjectmgr.h"

#include <functional>

namespace {

// These two descriptions stand for the columns of the scripted result. Their order has to match
// the AddColumn calls in Load() below.
const FakeAduColumn kName{"name", 1, 30, 30};
const FakeAduColumn kStatus{"status", 2, 22, 40};

// A record list whose rows are a name and a status.
class NameStatusMgr : public QELObjectMgr {
public:
    // The columns are tied to the two members, so each fetched row lands there before AddRow is
    // called for it. The members are therefore only a buffer for the current row.
    PimoResult Load()
    {
        QELDbColumnList columns;
        // Columns are matched to the SELECT list by position: name first, then status. Swapping
        // the calls would read the text into the number.
        columns.AddColumn(QELDbValue(m_strName));
        columns.AddColumn(QELDbValue(m_nStatus));
        return FetchAll("SELECT name, status FROM t", nullptr, columns);
    }
    // Makes a new record from the buffer members, since the next row overwrites them. The column
    // list is not needed because the values are already in the members.
    void AddRow(QELDbColumnList&) override { AddTail(new QELObject(m_strName, m_nStatus)); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        POSITION pos = GetHeadPosition();
        while (pos)
            names.push_back(static_cast<const QELObject*>(GetNext(pos))->GetName().GetString());
        return names;
    }

private:
    LythString m_strName;
    int m_nStatus = 0;
};

// Numbers the statuses from 1 in the order of the names: Rows({"a", "b"}) gives (a, 1) and (b, 2),
// so a record can be recognised by either value.
std::vector<std::vector<FakeAduCell>> Rows(std::initializer_list<const char*> names)
{
    std::vector<std::vector<FakeAduCell>> rows;
    int n = 0;
    for (const char* name : names)
        rows.push_back({FakeAduCell::Str(name), FakeAduCell::Num(++n)});
    return rows;
}

class RecordHelpers : public FakeRepositoryTest {};

// Runs the change helpers with a failure in execute or in commit. Each must return cause 1, show
// one message with its own number and finish with a rollback.
TEST_F(RecordHelpers, ChangeFailuresShowTheirMessageOnceAndRollBack)
{
    using Helper = std::function<PimoResult(QELDbBindList&)>;
    struct Case {
        const char* id;
        // Takes the bind list from the loop. The UpdateInt helpers ignore it because they build
        // their own binds from their arguments.
        Helper run;
        unsigned message;
        const char* failingCall;
        // The error text shows the code padded to five digits, so 942 becomes ADU-00942.
        int code;
        const char* errorText;
    };
    // The same UPDATE serves the insert and delete helpers too, which shows that the message
    // number follows from the helper called and not from the SQL text.
    const char* const sql = "UPDATE t SET a=:1";
    // An execute failure names the statement in its text. A commit failure does not, since it
    // belongs to the whole unit of work and not to one statement.
    const Case cases[] = {
        {"insert-execute", [&](QELDbBindList& b) { return QELObject::ExecuteInsert(sql, b); }, 35, "execute", 1,
         "Database error:\nUPDATE t SET a=:1\nADU-00001: fake error"},
        {"update-execute", [&](QELDbBindList& b) { return QELObject::ExecuteUpdate(sql, b); }, 36, "execute", 1400,
         "Database error:\nUPDATE t SET a=:1\nADU-01400: fake error"},
        {"delete-execute", [&](QELDbBindList& b) { return QELObject::ExecuteDelete(sql, b); }, 37, "execute", 942,
         "Database error:\nUPDATE t SET a=:1\nADU-00942: fake error"},
        {"insert-commit", [&](QELDbBindList& b) { return QELObject::ExecuteInsert(sql, b); }, 35, "commit", 3113,
         "Database error:\nADU-03113: fake error"},
        {"update-by-text", [&](QELDbBindList&) { return QELObject::UpdateIntByText(sql, "k", 1); }, 36, "execute", 1,
         "Database error:\nUPDATE t SET a=:1\nADU-00001: fake error"},
        {"update-by-int", [&](QELDbBindList&) { return QELObject::UpdateIntByInt(sql, 1, 2); }, 36, "commit", 3113,
         "Database error:\nADU-03113: fake error"},
        {"update-int-and-text", [&](QELDbBindList&) { return QELObject::UpdateIntAndTextByText(sql, "k", 1, "t"); },
         36, "execute", 1, "Database error:\nUPDATE t SET a=:1\nADU-00001: fake error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Has to come before FailCall, so that a failure scripted for the previous case does not
        // carry over and the new one is not wiped.
        FakeAdu::Reset();
        QELSeam::Reset();
        FakeAdu::FailCall(c.failingCall, c.code);
        int a = 1;
        QELDbBindList binds;
        binds.AddBind(QELDbValue(a));
        PimoResult r = c.run(binds);
        EXPECT_EQ(1, r.GetCause());
        EXPECT_EQ(LythString(c.errorText), r.GetErrorText());
        ASSERT_EQ(1u, QELSeam::Messages().size()) << "reported exactly once";
        EXPECT_EQ(c.message, QELSeam::Messages()[0].number);
        EXPECT_EQ(0u, QELSeam::Messages()[0].style) << "the default warning";
        EXPECT_EQ(c.errorText, QELSeam::Messages()[0].errorText);
        // Looks at the last entry only, because a failed commit is itself recorded before the
        // rollback that follows it.
        EXPECT_EQ("rollback", Ends().back());
    }
}

// The helper binds the key first and the values after it, so the statement must call its key :1
// even though the WHERE clause comes last.
TEST_F(RecordHelpers, UpdateBindsKeyAndValuesInOrder)
{
    ASSERT_TRUE(QELObject::UpdateIntAndTextByText("UPDATE t SET a=:2, b=:3 WHERE k=:1", "key", 7, "text").Succeeded());
    EXPECT_EQ((std::vector<std::string>{"key", "7", "text"}), FakeAdu::LastBinds());
    EXPECT_EQ(std::vector<std::string>{"commit"}, Ends());
    EXPECT_TRUE(QELSeam::Messages().empty());
}

// A helper opens its own unit of work, and inside an outer one its commit reaches no database. The
// outer Commit() is the one that counts, so several helpers can be joined into one change that
// succeeds or fails as a whole.
TEST_F(RecordHelpers, HelperInsideAnOuterUpdateOnlyEndsItsInnerWork)
{
    QELRepositoryUpdate outer;
    ASSERT_TRUE(QELObject::UpdateIntByInt("UPDATE t SET a=:2 WHERE k=:1", 1, 2).Succeeded());
    // Nothing has been sent yet: the helper has succeeded, but its update is not permanent.
    EXPECT_TRUE(Ends().empty());
    EXPECT_TRUE(outer.Commit().Succeeded());
    EXPECT_EQ(std::vector<std::string>{"commit"}, Ends());
}

// Both select helpers return cause 98 for no row and leave the caller's value alone. The plain one
// stays silent, and the Required one also shows message 38.
TEST_F(RecordHelpers, NoRowIsSilentUnlessRequired)
{
    FakeAdu::SetResult({kStatus}, {});
    // A value no row supplies, so an overwrite with 0 or with a fetched number would be noticed.
    int value = 17;
    PimoResult r = QELObject::SelectIntByText("SELECT status FROM t WHERE name=:1", "none", value);
    EXPECT_EQ(98, r.GetCause());
    EXPECT_EQ(17, value);
    EXPECT_TRUE(QELSeam::Messages().empty());
    // A missing row is not an error, so the unit of work ends with a commit and not with a
    // rollback.
    EXPECT_EQ(std::vector<std::string>{"commit"}, Ends());

    r = QELObject::SelectIntByTextRequired("SELECT status FROM t WHERE name=:1", "none", value);
    EXPECT_EQ(98, r.GetCause());
    EXPECT_EQ(17, value);
    ASSERT_EQ(1u, QELSeam::Messages().size());
    EXPECT_EQ(38u, QELSeam::Messages()[0].number);
    EXPECT_EQ("End Of Cursor", QELSeam::Messages()[0].errorText);

    FakeAdu::SetResult({kStatus}, {{FakeAduCell::Num(4)}});
    EXPECT_TRUE(QELObject::SelectIntByTextRequired("SELECT status FROM t WHERE name=:1", "x", value).Succeeded());
    EXPECT_EQ(4, value);
    EXPECT_EQ(std::vector<std::string>{"x"}, FakeAdu::LastBinds());
}

// A failing statement gives cause 1 and a rollback, where a missing row gives 98 and a commit.
// Callers that accept a missing row have to tell the two apart by the cause.
TEST_F(RecordHelpers, SelectFailureIsReportedOnceWithMessage38)
{
    FakeAdu::FailCall("parse", 942);
    int value = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(value));
    PimoResult r = QELObject::SelectOneRow("SELECT a FROM missing", nullptr, columns);
    EXPECT_EQ(1, r.GetCause());
    EXPECT_EQ((std::vector<unsigned>{38}), QELSeam::MessageNumbers());
    EXPECT_EQ(std::vector<std::string>{"rollback"}, Ends());
}

// What the list holds after a failed load depends on the step that failed. If the open fails, no
// row has been added and the held records stay. If fetch or close fails, the whole list is
// emptied, including records held before. If the commit fails, all rows have been read and they
// stay.
TEST_F(RecordHelpers, ListLoads)
{
    struct Case {
        const char* id;
        std::vector<std::string> before;            // names the list holds before the load
        std::vector<std::vector<FakeAduCell>> rows;
        // Scripts the failure for this case. It is a function so that it runs after Reset() in the
        // loop and not while the table is built.
        std::function<void()> script;
        int cause;                                  // 0: success
        std::vector<std::string> after;
        std::vector<unsigned> messages;
        std::vector<std::string> ends;
    };
    const Case cases[] = {
        {"empty-result", {}, {}, [] {}, 0, {}, {}, {"commit"}},
        {"appends-after-held-records", {"held"}, Rows({"a", "b"}), [] {}, 0, {"held", "a", "b"}, {}, {"commit"}},
        {"open-fails", {"held"}, Rows({"a"}), [] { FakeAdu::FailCall("parse", 942); }, 1, {"held"}, {38},
         {"rollback"}},
        {"fetch-fails-midway-empties-the-list", {"held"}, Rows({"a", "b", "c"}),
         [] { FakeAdu::FailCall("fetch", 3113, 2); }, 1, {}, {38}, {"rollback"}},
        {"close-fails-empties-the-list", {"held"}, Rows({"a"}), [] { FakeAdu::FailCall("close", 1001); }, 1, {},
         {38}, {"rollback"}},
        {"commit-fails-keeps-the-records", {}, Rows({"a"}), [] { FakeAdu::FailCall("commit", 3113); }, 1, {"a"},
         {38}, {"commit", "rollback"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FakeAdu::Reset();
        QELSeam::Reset();
        NameStatusMgr list;
        for (const std::string& name : c.before)
            list.AddTail(new QELObject(name.c_str(), 0));
        FakeAdu::SetResult({kName, kStatus}, c.rows);
        c.script();
        PimoResult r = list.Load();
        EXPECT_EQ(c.cause, r.GetCause());
        EXPECT_EQ(c.after, list.Names());
        EXPECT_EQ(c.messages, QELSeam::MessageNumbers());
        EXPECT_EQ(c.ends, Ends());
    }
}

// Loading appends and does not clear first, so a caller that wants a fresh list has to call
// DeleteAll() before loading again.
TEST_F(RecordHelpers, ListLoadTwiceHoldsTheRowsOfBoth)
{
    FakeAdu::SetResult({kName, kStatus}, Rows({"a", "b"}));
    NameStatusMgr list;
    ASSERT_TRUE(list.Load().Succeeded());
    ASSERT_TRUE(list.Load().Succeeded());
    EXPECT_EQ((std::vector<std::string>{"a", "b", "a", "b"}), list.Names());
    ASSERT_EQ(4, list.GetCount());
    // The tail is the second "b", and Rows() numbered it 2, so the status is buffered correctly on
    // the second load as well.
    EXPECT_EQ(2, static_cast<QELObject*>(list.GetTail())->GetStatus());
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(QELObjectRecord, DynamicCreationBuildsAnEmptyRecord)
{
    // CreateObject gives null for a class without dynamic creation support, so the check below
    // also covers the class declaration. The caller owns the new object and deletes it at the end,
    // which works through the CObject pointer because that destructor is virtual.
    CObject* pObject = RUNTIME_CLASS(QELObject)->CreateObject();
    ASSERT_NE(nullptr, pObject);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(QELObject)));
    EXPECT_STREQ("QELObject", pObject->GetRuntimeClass()->m_lpszClassName);
    QELObject* pRecord = static_cast<QELObject*>(pObject);
    EXPECT_TRUE(pRecord->GetName().IsEmpty());
    EXPECT_EQ(0, pRecord->GetStatus());
    delete pObject;
}

}  // namespace
