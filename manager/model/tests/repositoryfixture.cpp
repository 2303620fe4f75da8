// The repository fixture of the model's integration tests.
#include "repositoryfixture.h"

#include "drox.h"
#include "qelbytebuffer.h"
#include "qeldb.h"
#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qeldbsession.h"
#include "qeldbstatement.h"
#include "qelobject.h"
#include "qelobjectmgr.h"

#include <cstdio>
#include <deque>

namespace qeltest {

namespace {

// Both the size of a raw column's storage and the length it is set back to before the next fetch.
const int RAW_CAPACITY = 256;

// Variables that binds and columns refer to, at addresses that stay put.
struct Variables {
    // A deque keeps references to its elements valid when more are added at the end; a vector
    // would move them and leave earlier binds and columns pointing to freed memory.
    std::deque<int> ints;
    std::deque<short> shorts;
    std::deque<LythString> texts;
    std::deque<std::vector<BYTE>> bytes;
    std::deque<QELByteBuffer> buffers;

    // Copies the argument into the store of its kind and answers a value that refers to the copy,
    // so this object must outlive the statement that uses the bind.
    QELDbValue Add(const Arg& a)
    {
        switch (a.kind) {
        case 'i': ints.push_back(a.number); return QELDbValue(ints.back());
        case 'h': shorts.push_back((short)a.number); return QELDbValue(shorts.back());
        case 't': texts.push_back(a.text.c_str()); return QELDbValue(texts.back());
        default:
            bytes.emplace_back(a.text.begin(), a.text.end());
            // An empty vector may have no storage at all; the reserve gives an empty raw value an
            // address while its length stays 0.
            if (bytes.back().empty())
                bytes.back().reserve(1);
            buffers.emplace_back(bytes.back().data(), (int)a.text.size(), (int)a.text.size());
            return QELDbValue(buffers.back());
        }
    }
};

// The columns of one select and the text of the row they hold.
class Columns {
public:
    // Creates one variable per letter and adds the columns in the same order. The text of kinds is
    // not copied, so it has to live as long as this object.
    explicit Columns(const char* kinds) : m_kinds(kinds)
    {
        for (const char* k = kinds; *k; ++k) {
            switch (*k) {
            case 'I': m_vars.ints.push_back(-1); m_list.AddColumn(QELDbValue(m_vars.ints.back())); break;
            case 'H': m_vars.shorts.push_back(-1); m_list.AddColumn(QELDbValue(m_vars.shorts.back())); break;
            case 'T': m_vars.texts.push_back("?"); m_list.AddColumn(QELDbValue(m_vars.texts.back())); break;
            default:
                m_vars.bytes.emplace_back(RAW_CAPACITY);
                m_vars.buffers.emplace_back(m_vars.bytes.back().data(), RAW_CAPACITY, RAW_CAPACITY);
                m_list.AddColumn(QELDbValue(m_vars.buffers.back()));
                break;
            }
        }
    }
    QELDbColumnList& List() { return m_list; }

    // Reads the variables back in the order of the letters, with a separate index for each kind:
    // "ITI" takes ints[0], texts[0], ints[1]. Call it once per fetch, because it sets raw buffers
    // back to their full length and a second call would show all 256 bytes.
    std::vector<std::string> Row()
    {
        std::vector<std::string> row;
        size_t i = 0, h = 0, t = 0, r = 0;
        char sz[16];
        for (const char* k = m_kinds; *k; ++k) {
            switch (*k) {
            case 'I': row.push_back(std::to_string(m_vars.ints[i++])); break;
            case 'H': row.push_back(std::to_string(m_vars.shorts[h++])); break;
            case 'T': row.push_back(m_vars.texts[t++].GetString()); break;
            default: {
                QELByteBuffer& b = m_vars.buffers[r++];
                std::string hex = "x'";
                for (int n = 0; n < b.GetLength(); ++n) {
                    snprintf(sz, sizeof(sz), "%02x", b.GetData()[n]);
                    hex += sz;
                }
                row.push_back(hex + "'");
                b.SetLength(RAW_CAPACITY);   // room for the next fetch
                break;
            }
            }
        }
        return row;
    }

private:
    const char* m_kinds;
    // Declared before the list that refers to it, and so destroyed after it.
    Variables m_vars;
    QELDbColumnList m_list;
};

// Turns the list load into a collector of text rows. It must take the text during AddRow, since
// the next fetch overwrites the same variables. The passed list is ignored because m_columns
// already owns the one given to FetchAll.
class RowList : public QELObjectMgr {
public:
    explicit RowList(Columns& columns) : m_columns(columns) {}
    void AddRow(QELDbColumnList&) override
    {
        rows.push_back(m_columns.Row());
        AddTail(new QELObject());
    }
    Rows rows;

private:
    Columns& m_columns;
};

}  // namespace

// A failure gives no rows, the same as an empty table; a caller that must tell them apart has to
// pass result.
Rows Query(const char* sql, const std::vector<Arg>& binds, const char* columns, PimoResult* result)
{
    // The variables are declared before the bind list, so they outlive the values that refer to
    // them.
    Variables vars;
    QELDbBindList bindList;
    for (const Arg& a : binds)
        bindList.AddBind(vars.Add(a));
    Columns cols(columns);
    RowList list(cols);
    PimoResult r = list.FetchAll(sql, binds.empty() ? nullptr : &bindList, cols.List());
    if (result)
        *result = r;
    return r.Succeeded() ? list.rows : Rows();
}

// Unlike Query, this needs a non-null result and hands back the rows read before a failure, so
// check the result before trusting the rows.
Rows QueryOn(QELDbSession* pSession, const char* sql, const char* columns, PimoResult* result)
{
    Columns cols(columns);
    Rows rows;
    QELDbQuery query(pSession);
    PimoResult r = query.OpenCursor(sql, &cols.List());
    while (r.Succeeded() && (r = query.Fetch()).Succeeded())
        rows.push_back(cols.Row());
    // Cause 98 is taken as the normal end of the rows: the cursor is closed and the work
    // committed. Any other failure skips both steps and is reported as it stands.
    if (r.GetCause() == 98)
        r = query.CloseCursor();
    if (r.Succeeded())
        r = query.Commit();
    *result = r;
    return rows;
}

PimoResult Change(const char* sql, const std::vector<Arg>& binds)
{
    Variables vars;
    QELDbBindList bindList;
    for (const Arg& a : binds)
        bindList.AddBind(vars.Add(a));
    std::string text(sql);
    size_t start = text.find_first_not_of(' ');
    // All three verbs have six letters. The comparison is case-sensitive, and whatever is not
    // INSERT or DELETE goes to the update helper. The statement must not be blank, as substr would
    // throw.
    std::string verb = text.substr(start, 6);
    if (verb == "INSERT")
        return QELObject::ExecuteInsert(sql, bindList);
    if (verb == "DELETE")
        return QELObject::ExecuteDelete(sql, bindList);
    return QELObject::ExecuteUpdate(sql, bindList);
}

void RepositoryTest::SetUp()
{
    QELSeam::Reset();
    std::string why;
    db_ = TestDatabase::Make(GetParam(), &why);
    // A missing back end fails the test where it is required and skips it elsewhere. Both macros
    // return, so nothing below runs without a database.
    if (!db_) {
        if (MustHave(GetParam()))
            FAIL() << why;
        GTEST_SKIP() << why;
    }
    // The schema has to exist before the model connects to it.
    ASSERT_EQ(DROX_OK, drox_repository_manager(1, "KIVO", db_->Connect().c_str(), 1, 0, nullptr));
    PimoResult r = QELDb::Connect(db_->User().c_str(), db_->Password().c_str(), db_->Service().c_str());
    ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
}

void RepositoryTest::TearDown()
{
    // After a skipped or failed SetUp there may be no session, hence the test.
    if (QELDbSession* pSession = QELDb::GetSession()) {
        // A test that leaves a query or an update open is caught here. The checks are not fatal,
        // so the session is still closed, and that happens before the database goes away.
        EXPECT_EQ(0, pSession->GetQueryWork());
        EXPECT_EQ(0, pSession->GetUpdateWork());
        QELDb::Disconnect();
    }
    db_.reset();
}

int LostContactMessages()
{
    int n = 0;
    // The comparison adds 0 or 1, so a message counts once even when both of its texts hold the
    // number.
    for (const QELSeamMessage& m : QELSeam::Messages())
        n += (m.text + m.errorText).find("03113") != std::string::npos;
    return n;
}

std::string ShownMessages()
{
    std::string all;
    for (const QELSeamMessage& m : QELSeam::Messages())
        all += "[" + std::to_string(m.number) + "] " + m.text + " " + m.errorText + "\n";
    return all;
}

}  // namespace qeltest
