// Translation of the system's statements into each back end's text: the
// rules one by one, their failures, and the cache that translates a text
// once.
#include "qelgtest.h"

#include "translate.h"

#include <map>

namespace {

using qelsql::Backend;
using qelsql::Error;
using qelsql::StatementKind;
using qelsql::Translation;

// A catalogue of fixed tables that counts how often it is asked.
class FakeCatalog : public qelsql::Catalog {
public:
    // A lookup that finds nothing still returns true: the question was answered, and exists
    // carries the answer. The error is left untouched, so this fake cannot play a catalogue that
    // fails.
    bool RelationColumns(const std::string& relation, std::vector<std::string>* columns, bool* exists,
                         Error*) override
    {
        ++calls;
        auto it = tables.find(relation);
        *exists = it != tables.end();
        *columns = *exists ? it->second : std::vector<std::string>();
        return true;
    }
    // The outer join cases depend on which table holds which column: collection_id is in one table
    // only and so places its mark, while k is in both t1 and t2 and is ambiguous. Moving a column
    // changes which error a refusal case gets.
    std::map<std::string, std::vector<std::string>> tables = {
        {"qel_cli_job", {"job_id", "job_collection_id", "job_input_filename", "job_type", "job_status"}},
        {"qel_cli_collection", {"collection_id", "collection_name", "environment_id"}},
        {"t1", {"k", "a"}},
        {"t2", {"k", "b"}},
    };
    int calls = 0;
};

struct Case {
    const char* id;
    const char* text;
    const char* sqlite;     // expected text for SQLite
    const char* postgres;   // expected text for PostgreSQL
};

// The text is compared exactly, blanks included. A fatal failure returns from this helper only:
// the cases after it are not run, while the calling test goes on. A plain difference in the text
// is recorded and the loop continues.
void ExpectTranslations(const Case* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.id);
        for (Backend b : {Backend::Sqlite, Backend::Postgres}) {
            FakeCatalog catalog;
            Translation t;
            Error err;
            ASSERT_TRUE(qelsql::Translate(c.text, b, &catalog, &t, &err)) << err.code << " " << err.detail;
            EXPECT_EQ(b == Backend::Sqlite ? c.sqlite : c.postgres, t.sql);
        }
    }
}

// A marker keeps its own number whatever its place: :2 standing first becomes ?2 or $2, not 1. The
// caller can so bind by the number written in the statement, and a number used twice needs one
// value.
TEST(Translate, BindsStandByNumberWhereverAndHoweverOftenTheyAppear)
{
    const Case cases[] = {
        {"second-before-first", "UPDATE qel_cli_node  SET last_discovered = :2  WHERE node_name=:1",
         "UPDATE qel_cli_node  SET last_discovered = ?2  WHERE node_name=?1",
         "UPDATE qel_cli_node  SET last_discovered = $2  WHERE node_name=$1"},
        {"repeated", "SELECT a FROM t WHERE b = :1 OR c = :1", "SELECT a FROM t WHERE b = ?1 OR c = ?1",
         "SELECT a FROM t WHERE b = $1 OR c = $1"},
        {"not-in-literals-or-comments", "SELECT 'x :1' /* :2 */ FROM t WHERE a = :3",
         "SELECT 'x :1' /* :2 */ FROM t WHERE a = ?3", "SELECT 'x :1' /* :2 */ FROM t WHERE a = $3"},
    };
    ExpectTranslations(cases, sizeof cases / sizeof cases[0]);

    Translation t;
    Error err;
    ASSERT_TRUE(qelsql::Translate("SELECT a FROM t WHERE b = :3 AND c = :1", Backend::Sqlite, nullptr, &t, &err));
    // bindUsed is indexed from zero and reaches to the highest number used: :3 makes it three
    // long, :1 and :3 set entries 0 and 2, and the gap at :2 stays false.
    EXPECT_EQ((std::vector<bool>{true, false, true}), t.bindUsed);
}

// SQLite has no sequences, so a sequence reference turns into a hidden bind numbered after the
// caller's highest: with :1 in use, NEXTVAL becomes ?2. FROM DUAL goes when it is the only table
// and stays in a longer list. Other names holding $ or # are quoted in lower case, because
// PostgreSQL folds unquoted names that way and a quoted one must match.
TEST(Translate, SequencesDualUniqueDictionaryAndSpecialNames)
{
    // NEXTVAL and CURRVAL of one sequence share a hidden bind on SQLite, so both columns get the
    // same number. Where FROM DUAL ended the text, the blank before it remains, which is why some
    // expected texts end in a space.
    const Case cases[] = {
        {"nextval-in-insert",
         "INSERT INTO qel_cli_node (node_id, node_name) VALUES (qel_cli_node_sequence.NEXTVAL, :1)",
         "INSERT INTO qel_cli_node (node_id, node_name) VALUES (?2, ?1)",
         "INSERT INTO qel_cli_node (node_id, node_name) VALUES (nextval('qel_cli_node_sequence'), $1)"},
        {"nextval-from-dual", "SELECT qel_cli_fmt_sequence.NEXTVAL FROM DUAL", "SELECT ?1 ",
         "SELECT nextval('qel_cli_fmt_sequence') "},
        {"currval-from-dual", "SELECT QEL_MVIEW_ID.CURRVAL FROM DUAL", "SELECT ?1 ", "SELECT currval('qel_mview_id') "},
        {"nextval-and-currval-share-one-value", "INSERT INTO t (a, b) VALUES (s.NEXTVAL, s.CURRVAL)",
         "INSERT INTO t (a, b) VALUES (?1, ?1)", "INSERT INTO t (a, b) VALUES (nextval('s'), currval('s'))"},
        {"dual-before-where", "SELECT 1 FROM DUAL WHERE :1 = 2", "SELECT 1 WHERE ?1 = 2", "SELECT 1 WHERE $1 = 2"},
        {"dual-among-other-tables-stays", "SELECT 1 FROM DUAL, t", "SELECT 1 FROM DUAL, t", "SELECT 1 FROM DUAL, t"},
        {"select-unique-users", "SELECT UNIQUE username,  user_id FROM sys.all_users ",
         "SELECT DISTINCT username,  user_id FROM qel_dict_all_users ",
         "SELECT DISTINCT username,  user_id FROM qel_dict_all_users "},
        {"wait-events-with-hash-column", "SELECT UNIQUE name,  event# FROM v$event_name ",
         "SELECT DISTINCT name,  \"event#\" FROM qel_dict_event_name ",
         "SELECT DISTINCT name,  \"event#\" FROM qel_dict_event_name "},
        {"other-dollar-names-quoted-lower", "SELECT A$B FROM X#Y", "SELECT \"a$b\" FROM \"x#y\"",
         "SELECT \"a$b\" FROM \"x#y\""},
        {"literal-is-left-alone", "SELECT 'a (+) s.NEXTVAL FROM DUAL' FROM t",
         "SELECT 'a (+) s.NEXTVAL FROM DUAL' FROM t", "SELECT 'a (+) s.NEXTVAL FROM DUAL' FROM t"},
    };
    ExpectTranslations(cases, sizeof cases / sizeof cases[0]);

    Translation t;
    Error err;
    // One caller bind and two sequences: :1 keeps number 1, s takes 2 and r takes 3, in the order
    // they stand in the text. next tells a NEXTVAL from a CURRVAL.
    ASSERT_TRUE(qelsql::Translate("INSERT INTO t (a, b, c) VALUES (s.NEXTVAL, :1, r.CURRVAL)", Backend::Sqlite,
                                  nullptr, &t, &err));
    ASSERT_EQ(2u, t.sequences.size());
    EXPECT_EQ("s", t.sequences[0].name);
    EXPECT_TRUE(t.sequences[0].next);
    EXPECT_EQ(2, t.sequences[0].param);
    EXPECT_EQ("r", t.sequences[1].name);
    EXPECT_FALSE(t.sequences[1].next);
    EXPECT_EQ(3, t.sequences[1].param);
    EXPECT_EQ(1u, t.bindUsed.size());   // the hidden binds are not the caller's
}

// A marked condition moves from the WHERE into the ON of a LEFT JOIN; the others stay, and a WHERE
// left empty disappears. The test c.kind (+) = 3 has to move as well: in the WHERE it would drop
// the rows of a that found no c, whose kind is null. PostgreSQL also needs CROSS JOIN for the
// comma, since JOIN binds tighter there and the ON after "a, b LEFT JOIN c" could not name a.
TEST(Translate, OuterJoinMarksBecomeLeftJoins)
{
    // The columns of the first case carry no table name, so the catalogue decides that
    // collection_id belongs to qel_cli_collection. The AND inside BETWEEN does not part two
    // conditions.
    const Case cases[] = {
        {"column-found-through-catalogue",
         "SELECT  job_collection_id,  collection_name  FROM qel_cli_job, qel_cli_collection  WHERE job_id=:1 AND "
         "job_collection_id = collection_id (+)",
         "SELECT  job_collection_id,  collection_name  FROM qel_cli_job LEFT JOIN qel_cli_collection ON "
         "(job_collection_id = collection_id) WHERE job_id=?1",
         "SELECT  job_collection_id,  collection_name  FROM qel_cli_job LEFT JOIN qel_cli_collection ON "
         "(job_collection_id = collection_id) WHERE job_id=$1"},
        {"alias-qualified-mark-on-the-right", "SELECT e.x FROM emp e, dept d WHERE e.d = d.id(+)",
         "SELECT e.x FROM emp e LEFT JOIN dept d ON (e.d = d.id)",
         "SELECT e.x FROM emp e LEFT JOIN dept d ON (e.d = d.id)"},
        {"three-tables-two-conditions",
         "SELECT a.x FROM a, b, c WHERE a.id = b.id AND c.id (+) = a.id AND c.kind (+) = 3 ORDER BY a.x",
         "SELECT a.x FROM a, b LEFT JOIN c ON (c.id = a.id) AND (c.kind = 3) WHERE a.id = b.id ORDER BY a.x",
         "SELECT a.x FROM a CROSS JOIN b LEFT JOIN c ON (c.id = a.id) AND (c.kind = 3) WHERE a.id = b.id ORDER BY "
         "a.x"},
        {"between-keeps-its-and", "SELECT a FROM t1, t2 WHERE a BETWEEN 1 AND 2 AND t1.k = t2.k (+)",
         "SELECT a FROM t1 LEFT JOIN t2 ON (t1.k = t2.k) WHERE a BETWEEN 1 AND 2",
         "SELECT a FROM t1 LEFT JOIN t2 ON (t1.k = t2.k) WHERE a BETWEEN 1 AND 2"},
        {"inside-a-subquery", "SELECT n FROM x WHERE id IN (SELECT a FROM t1, t2 WHERE t1.k = t2.k (+))",
         "SELECT n FROM x WHERE id IN (SELECT a FROM t1 LEFT JOIN t2 ON (t1.k = t2.k))",
         "SELECT n FROM x WHERE id IN (SELECT a FROM t1 LEFT JOIN t2 ON (t1.k = t2.k))"},
    };
    ExpectTranslations(cases, sizeof cases / sizeof cases[0]);
}

// Each text must fail with its own code on both back ends. A marked condition under OR or in
// parentheses is not lifted out into an ON, and marks on both tables, or on the only one, leave no
// side whose rows are all kept. Binds count from 1, so :0 is refused.
TEST(Translate, RefusesWhatItCannotTranslateFaithfully)
{
    const struct {
        const char* id;
        const char* text;
        int code;
    } cases[] = {
        {"mark-under-or", "SELECT a FROM t1, t2 WHERE t1.k = t2.k (+) OR a = 1", qelsql::kOuterJoinForm},
        {"marks-on-two-tables", "SELECT a FROM t1, t2 WHERE t1.k (+) = t2.k (+)", qelsql::kOuterJoinForm},
        {"mark-in-parentheses", "SELECT a FROM t1, t2 WHERE (t1.k = t2.k (+))", qelsql::kOuterJoinForm},
        {"every-table-marked", "SELECT 1 FROM t2 WHERE t2.b (+) = 1", qelsql::kOuterJoinForm},
        {"column-of-no-table", "SELECT a FROM t1, t2 WHERE a = nosuch (+)", qelsql::kInvalidIdentifier},
        {"column-of-two-tables", "SELECT a FROM t1, t2 WHERE a = k (+)", qelsql::kColumnAmbiguous},
        {"missing-table", "SELECT a FROM t1, nosuch WHERE a = b (+)", qelsql::kTableMissing},
        {"named-bind", "SELECT COUNT(*) FROM t WHERE a = :total", qelsql::kBadBindPosition},
        {"named-bind-in-an-into-of-no-query", "INSERT INTO :total VALUES (1)", qelsql::kBadBindPosition},
        {"bind-zero", "SELECT a FROM t WHERE b = :0", qelsql::kBadBindPosition},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        for (Backend b : {Backend::Sqlite, Backend::Postgres}) {
            FakeCatalog catalog;
            Translation t;
            Error err;
            EXPECT_FALSE(qelsql::Translate(c.text, b, &catalog, &t, &err));
            EXPECT_EQ(c.code, err.code) << err.detail;
        }
    }
}

// The kind is found past leading blanks, an opening parenthesis and lower case. A schema statement
// counts as a change, and so does a block, because the routine it calls may write.
TEST(Translate, StatementKindDecidesWhetherATransactionBegins)
{
    const struct {
        const char* text;
        StatementKind kind;
    } cases[] = {
        {" SELECT 1 FROM t", StatementKind::Query},
        {"(SELECT 1 FROM t)", StatementKind::Query},
        {"insert into t values (1)", StatementKind::Change},
        {" DELETE FROM t", StatementKind::Change},
        {"CREATE TABLE t (a INTEGER)", StatementKind::Change},
        {"BEGIN p; END;", StatementKind::Change},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Translation t;
        Error err;
        ASSERT_TRUE(qelsql::Translate(c.text, Backend::Sqlite, nullptr, &t, &err));
        EXPECT_EQ(c.kind, t.kind);
    }
}

// ROWNUM counts rows before DISTINCT and COUNT work on them, while LIMIT counts the finished rows.
// So ROWNUM < 16 becomes LIMIT 15 on a plain select, but under DISTINCT or COUNT the limit goes
// into a subquery. TO_DATE becomes a cast to_timestamp on PostgreSQL, whose own to_date would lose
// the time of day.
TEST(Translate, TheViewersDialectTakesEachBackEndsForm)
{
    // Dropping the INTO list does not renumber: :3 stays ?3. elapsed gains a seventh argument, a
    // subquery on the collection number given as its second argument, here 12. It names no column
    // of the outer row, so one evaluation can serve the whole statement.
    const Case cases[] = {
        {"rownum-plain-becomes-limit", "SELECT a FROM t WHERE b = :1 AND ROWNUM < 16", "SELECT a FROM t WHERE b = ?1 LIMIT 15",
         "SELECT a FROM t WHERE b = $1 LIMIT 15"},
        {"rownum-under-distinct-limits-first", "SELECT DISTINCT a FROM t WHERE b=1 AND ROWNUM < 4",
         "SELECT DISTINCT * FROM (SELECT a FROM t WHERE b=1 LIMIT 3) qel_rownum",
         "SELECT DISTINCT * FROM (SELECT a FROM t WHERE b=1 LIMIT 3) qel_rownum"},
        {"rownum-under-count", "SELECT COUNT (*) FROM t WHERE b=:1 AND ROWNUM=1",
         "SELECT COUNT (*) FROM (SELECT 1 FROM t WHERE b=?1 LIMIT 1) qel_rownum",
         "SELECT COUNT (*) FROM (SELECT 1 FROM t WHERE b=$1 LIMIT 1) qel_rownum"},
        {"nvl", "SELECT NVL(a, 0) FROM t", "SELECT COALESCE(a, 0) FROM t", "SELECT COALESCE(a, 0) FROM t"},
        {"to-char-language-dropped-on-the-server",
         "SELECT TO_CHAR(d, 'MM/DD/YY HH24:MI:SS', 'NLS_DATE_LANGUAGE=American') FROM t",
         "SELECT TO_CHAR(d, 'MM/DD/YY HH24:MI:SS', 'NLS_DATE_LANGUAGE=American') FROM t",
         "SELECT to_char(d, 'MM/DD/YY HH24:MI:SS') FROM t"},
        {"to-date-keeps-the-time", "INSERT INTO t VALUES (TO_DATE(:1,'MM/DD/YYYY HH24:MI:SS'))",
         "INSERT INTO t VALUES (TO_DATE(?1,'MM/DD/YYYY HH24:MI:SS'))",
         "INSERT INTO t VALUES (CAST(to_timestamp($1,'MM/DD/YYYY HH24:MI:SS') AS timestamp))"},
        {"into-list-dropped", "SELECT a,b INTO :x,:y FROM t WHERE c = :3", "SELECT a,b FROM t WHERE c = ?3",
         "SELECT a,b FROM t WHERE c = $3"},
        {"block-calls-the-routine", "BEGIN\nfill_stats(12, 'it''s');\nEND;", "SELECT fill_stats(12, 'it''s')",
         "SELECT fill_stats(12, 'it''s')"},
        {"elapsed-reads-the-granularity-once",
         "SELECT elapsed('c', 12, s, sn, e, en) FROM t",
         "SELECT elapsed('c', 12, s, sn, e, en, (SELECT MS_GRANULARITY FROM QEL_COLLECTION WHERE COLLECTION_ID = 12)) FROM t",
         "SELECT elapsed('c', 12, s, sn, e, en, (SELECT MS_GRANULARITY FROM QEL_COLLECTION WHERE COLLECTION_ID = 12)) FROM t"},
    };
    ExpectTranslations(cases, sizeof cases / sizeof cases[0]);
}

// The cache is keyed by database name and text together. The statement has an unqualified outer
// join mark, so a real translation must ask the catalogue, and the fake's counter shows whether
// one took place.
TEST(Translate, CacheTranslatesATextOncePerDatabase)
{
    FakeCatalog catalog;
    const std::string text = "SELECT collection_name FROM qel_cli_job, qel_cli_collection "
                             "WHERE job_collection_id = collection_id (+) AND job_id = :1 /* cache */";
    Error err;
    auto first = qelsql::TranslateCached("db-one", text, Backend::Sqlite, &catalog, &err);
    ASSERT_TRUE(first);
    const int asked = catalog.calls;
    EXPECT_GT(asked, 0);
    auto again = qelsql::TranslateCached("db-one", text, Backend::Sqlite, &catalog, &err);
    // The same pointer, not just equal text, shows that the stored translation is shared.
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(asked, catalog.calls);

    // Another database may hold other columns under the same table names, so it gets a translation
    // of its own and the catalogue is asked again.
    auto other = qelsql::TranslateCached("db-two", text, Backend::Sqlite, &catalog, &err);
    ASSERT_TRUE(other);
    EXPECT_NE(first.get(), other.get());
    EXPECT_GT(catalog.calls, asked);

    // A failed translation is not kept: the table may exist next time.
    catalog.tables.erase("qel_cli_collection");
    // The extra blank makes a text the cache has not seen; the first text would still be answered
    // from its stored translation, although the table is now gone.
    const std::string missing = text + " ";
    EXPECT_FALSE(qelsql::TranslateCached("db-one", missing, Backend::Sqlite, &catalog, &err));
    catalog.tables["qel_cli_collection"] = {"collection_id", "collection_name"};
    EXPECT_TRUE(qelsql::TranslateCached("db-one", missing, Backend::Sqlite, &catalog, &err));
}

}  // namespace

namespace {

// A plain name starts with a letter and goes on with letters, digits, _, $ or #. A qualified one
// is a plain name, or two of them joined by one dot with neither side empty.
TEST(Identifier, OnlyPlainNamesPassTheCheck)
{
    const struct {
        const char* text;
        bool plain;
        bool qualified;
    } cases[] = {
        {"qel_cli_node", true, true},
        {"V$SESSION", true, true},
        {"event#", true, true},
        {"A1", true, true},
        {"sys.all_users", false, true},
        {"", false, false},
        {"1abc", false, false},
        {"_x", false, false},
        {"a b", false, false},
        {"t; DROP TABLE x", false, false},
        {"t--", false, false},
        {"\"quoted\"", false, false},
        {"a.b.c", false, false},
        {"a.", false, false},
        {".a", false, false},
        {"x'y", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.plain, qelsql::IsIdentifier(c.text));
        EXPECT_EQ(c.qualified, qelsql::IsQualifiedIdentifier(c.text));
    }
    // The length limit is checked on both sides: 63 characters pass and 64 do not.
    EXPECT_TRUE(qelsql::IsIdentifier(std::string(63, 'a')));
    EXPECT_FALSE(qelsql::IsIdentifier(std::string(64, 'a')));
}

}  // namespace
