// Every statement of the catalogue against a seeded repository, on SQLite
// and on PostgreSQL: each case makes its change (if any) and reads back
// through a select of the catalogue, inside an outer update that is rolled
// back afterwards, so every case starts from the seed (repositoryseed.cpp).
#include "repositoryfixture.h"

#include "qeldb.h"
#include "qeldbsession.h"
#include "qelsqladmin.h"
#include "qeldbstatement.h"
#include "qelstatements.h"

#include <algorithm>

namespace qeltest {
namespace {

using namespace QELSql;

// How the rows of a select must stand: as listed, in any order, or ordered
// by one column (rows equal in that column may stand in any order).
enum { EXACT = -1, ANY_ORDER = -2 };

// The reading half of a case: a select with its binds, and what it must return. RowsMatch uses
// only the rows and the order, so the same type also serves selects that are run on another
// session.
struct Read {
    const char* sql;
    std::vector<Arg> binds;
    // One type letter for each column of the select list, in order. "TI" reads a text and then an
    // integer, and an R column comes back as hex text such as x'010203'.
    const char* columns;
    Rows rows;          // "*" matches any value
    // A value of 0 or more is used directly as an index into every row, so it must be smaller than
    // the number of columns.
    int order;          // EXACT, ANY_ORDER or the ordering column's index
};

// One entry of the table: an optional change and the select that shows its effect. The id goes
// into the failure trace, so it should be unique enough to find the entry again.
struct Case {
    const char* id;
    const char* change;             // null: a select only
    // Values for the change alone, in the order of its bind positions. The select carries its own
    // list in read.binds.
    std::vector<Arg> changeBinds;
    Read read;
};

// Compares one row cell by cell as text. A row with a different number of cells never matches, and
// "*" is a wildcard only on the expected side.
bool CellsMatch(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    if (expected.size() != actual.size())
        return false;
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != "*" && expected[i] != actual[i])
            return false;
    return true;
}

// True when actual holds exactly the expected rows as the order demands.
bool RowsMatch(const Read& read, const Rows& actual)
{
    // Equal counts are checked first. The loops below rely on this to index both lists with the
    // same i, and it rules out surplus rows in the any-order match.
    if (read.rows.size() != actual.size())
        return false;
    if (read.order == EXACT) {
        for (size_t i = 0; i < actual.size(); ++i)
            if (!CellsMatch(read.rows[i], actual[i]))
                return false;
        return true;
    }
    // The ordering column must hold the expected value at each position, while the other cells are
    // left to the match below. With expected nodes alpha, alpha, beta, the two alpha rows may
    // change places but beta must come last. The comparison is literal, so "*" has no special
    // meaning in this column.
    if (read.order >= 0)
        for (size_t i = 0; i < actual.size(); ++i)
            if (read.rows[i][read.order] != actual[i][read.order])
                return false;
    // Marks the actual rows already taken, so that two equal expected rows need two actual rows.
    // As the counts are equal, finding a partner for every expected row leaves none over.
    std::vector<bool> used(actual.size());
    for (const auto& want : read.rows) {
        bool found = false;
        // Each wanted row takes the first free match and gives it up to no later one. A row
        // containing "*" should therefore differ from the other expected rows in its remaining
        // cells.
        for (size_t i = 0; i < actual.size() && !found; ++i)
            if (!used[i] && CellsMatch(want, actual[i]))
                used[i] = found = true;
        if (!found)
            return false;
    }
    return true;
}

// Lays the rows out for a failure message, one to a line, as in "  [alpha|1]". An empty result
// gets its own text, so that it can't be mistaken for missing output.
std::string Show(const Rows& rows)
{
    std::string s;
    for (const auto& row : rows) {
        s += "  [";
        for (size_t i = 0; i < row.size(); ++i)
            s += (i ? "|" : "") + row[i];
        s += "]\n";
    }
    return s.empty() ? "  (no rows)\n" : s;
}

// The seeded collections as the list selects return them, shared by all cases that expect whole
// collection rows. The cells follow kListColumns: index 12 is the collection's id and index 13 the
// node name, by which one case checks the order. A change to the seed or to that select list must
// be carried over to all three rows.
const std::vector<std::string> kColA = {"col_a", "1", "first", "/R=I", "cola.dat", "1000", "fmt", "x'010203'",
                                        "onyx", "1", "100", "0", "1", "alpha", "/opt/ardune", "3600"};
const std::vector<std::string> kColB = {"col_b", "2", "second", "", "colb.dat", "2000", "", "x'00'",
                                        "", "0", "0", "1", "2", "alpha", "/opt/ardune", "60"};
const std::vector<std::string> kColC = {"col_c", "1", "third", "", "colc.dat", "500", "", "x'00'",
                                        "", "0", "0", "0", "3", "beta", "/opt/ardune", "120"};
// Sixteen letters for the sixteen cells of kColA, kColB and kColC. A letter added or dropped here
// shifts each later cell against its type.
const char* const kListColumns = "TITTTITRTIIHITTI";
// Nine letters for the rows of the format list, whose last cell is the id of the format run.
const char* const kFormatColumns = "TTRTHITTI";

// Each entry reads: id, change, binds of the change, then the select with its binds, column
// letters, expected rows and order. "node-set-status", for example, sets alpha to 9 and expects
// NodeGetStatus to return 9. An empty row list means that the select must find nothing, as after
// "node-delete". Entries may rely on the seed but not on each other, because each change is rolled
// back. The id of a newly inserted row is written "*", so that no entry depends on the number it
// was given.
const Case kCases[] = {
    // Nodes.
    {"node-id", nullptr, {}, {NodeGetID, {T("alpha")}, "I", {{"1"}}, EXACT}},
    {"node-status", nullptr, {}, {NodeGetStatus, {T("beta")}, "I", {{"4"}}, EXACT}},
    {"node-create", nullptr, {}, {NodeCreate, {T("beta")}, "TTII", {{"02-Dec-2026 11.30.00 AM", "unreachable", "4", "0"}}, EXACT}},
    {"node-list", nullptr, {}, {NodeMgrGetNodes, {}, "TTTII",
        {{"alpha", "01-Dec-2026 10.00.00 AM", "ok", "1", "1"}, {"beta", "02-Dec-2026 11.30.00 AM", "unreachable", "4", "0"},
         {"gamma", "03-Dec-2026 09.15.00 PM", "ok", "1", "1"}}, ANY_ORDER}},
    {"node-active-list", nullptr, {}, {NodeMgrGetActiveNodes, {}, "TTTII",
        {{"alpha", "01-Dec-2026 10.00.00 AM", "ok", "1", "1"}, {"gamma", "03-Dec-2026 09.15.00 PM", "ok", "1", "1"}}, ANY_ORDER}},
    {"node-insert-is-active", NodeRepositoryInsert, {T("delta"), T("x"), T("y"), I(8)},
        {NodeCreate, {T("delta")}, "TTII", {{"x", "y", "8", "1"}}, EXACT}},
    {"node-delete", NodeRepositoryDelete, {T("gamma")}, {NodeGetID, {T("gamma")}, "I", {}, EXACT}},
    {"node-last-discovered-binds-by-number", NodeSetLastDiscovered, {T("alpha"), T("09-Dec-2026 01.00.00 PM")},
        {NodeCreate, {T("alpha")}, "TTII", {{"09-Dec-2026 01.00.00 PM", "ok", "1", "1"}}, EXACT}},
    {"node-set-status", NodeSetStatus, {T("alpha"), I(9)}, {NodeGetStatus, {T("alpha")}, "I", {{"9"}}, EXACT}},
    {"node-set-status-and-text", NodeSetStatusAndText, {T("alpha"), I(3), T("partial")},
        {NodeCreate, {T("alpha")}, "TTII", {{"01-Dec-2026 10.00.00 AM", "partial", "3", "1"}}, EXACT}},
    {"node-set-active", NodeSetActive, {T("alpha"), I(0)},
        {NodeMgrGetActiveNodes, {}, "TTTII", {{"gamma", "03-Dec-2026 09.15.00 PM", "ok", "1", "1"}}, EXACT}},

    // Installation homes.
    {"home-id", nullptr, {}, {EnvironGetEnvironmentID, {T("alpha"), T("/opt/ardune2")}, "I", {{"2"}}, EXACT}},
    {"home-text", nullptr, {}, {EnvironGetArduneHome, {I(3)}, "T", {{"/opt/ardune"}}, EXACT}},
    {"home-active", nullptr, {}, {EnvironGetActive, {T("beta"), T("/opt/ardune")}, "I", {{"1"}}, EXACT}},
    {"home-list", nullptr, {}, {EnvironmentMgrGetEnvironments, {T("alpha")}, "TII",
        {{"/opt/ardune", "0", "1"}, {"/opt/ardune2", "2", "2"}}, ANY_ORDER}},
    {"home-version", nullptr, {}, {EnvironGetCliVersion, {I(1)}, "T", {{"8.0.4"}}, EXACT}},
    {"home-version-none", nullptr, {}, {EnvironGetCliVersion, {I(2)}, "T", {}, EXACT}},
    {"home-insert-is-active", EnvironRepositoryInsert, {T("/opt/new"), I(2), I(5)},
        {EnvironmentMgrGetEnvironments, {T("beta")}, "TII", {{"/opt/ardune", "0", "3"}, {"/opt/new", "5", "*"}}, ANY_ORDER}},
    {"home-delete", EnvironRepositoryDelete, {T("alpha"), T("/opt/ardune2")},
        {EnvironmentMgrGetEnvironments, {T("alpha")}, "TII", {{"/opt/ardune", "0", "1"}}, EXACT}},
    {"home-set-active", EnvironSetActive, {T("alpha"), T("/opt/ardune"), I(0)},
        {EnvironGetActive, {T("alpha"), T("/opt/ardune")}, "I", {{"0"}}, EXACT}},
    {"home-insert-version", EnvironInsertCliVersion, {I(2), T("9.1")}, {EnvironGetCliVersion, {I(2)}, "T", {{"9.1"}}, EXACT}},
    {"home-set-version", EnvironSetCliVersion, {I(1), T("8.1")}, {EnvironGetCliVersion, {I(1)}, "T", {{"8.1"}}, EXACT}},

    // Database services.
    {"service-active", nullptr, {}, {ServiceGetActive, {T("alpha"), T("/opt/ardune"), T("test")}, "I", {{"1"}}, EXACT}},
    {"service-create", nullptr, {}, {ServiceCreate, {T("alpha"), T("/opt/ardune"), T("onyx")}, "TTI", {{"onyx", "ONYX", "0"}}, EXACT}},
    {"service-list", nullptr, {}, {ServiceMgrGetServices, {T("alpha"), T("/opt/ardune")}, "TTI",
        {{"onyx", "ONYX", "0"}, {"test", "TST", "1"}}, ANY_ORDER}},
    {"service-insert-is-active", ServiceRepositoryInsert, {I(2), T("dev"), T("DEV"), I(0)},
        {ServiceGetActive, {T("alpha"), T("/opt/ardune2"), T("dev")}, "I", {{"1"}}, EXACT}},
    {"service-delete-only-that-service", ServiceRepositoryDelete, {T("alpha"), T("/opt/ardune"), T("test")},
        {ServiceMgrGetServices, {T("alpha"), T("/opt/ardune")}, "TTI", {{"onyx", "ONYX", "0"}}, EXACT}},
    {"service-set-active", ServiceSetActive, {T("alpha"), T("/opt/ardune"), T("onyx"), I(0)},
        {ServiceGetActive, {T("alpha"), T("/opt/ardune"), T("onyx")}, "I", {{"0"}}, EXACT}},

    // Facility definition files, event sets and products.
    {"file-active", nullptr, {}, {FdfFileGetActive, {T("alpha"), T("/opt/ardune"), T("kernel"), T("io")}, "I", {{"1"}}, EXACT}},
    {"file-list", nullptr, {}, {FdfFileMgrGetFdfFiles, {T("alpha"), T("/opt/ardune")}, "TTTTII",
        {{"kernel", "base", "Kernel base events", "kernel.fdf", "0", "1"},
         {"kernel", "io", "Kernel I/O events", "kernelio.fdf", "0", "0"},
         {"rdbms", "sql", "SQL events", "rdbms.fdf", "1", "1"}}, ANY_ORDER}},
    {"file-info-number-read-as-integer", nullptr, {}, {FdfFileGetFdfFileInfo, {T("alpha"), T("/opt/ardune"), T("kernel"), T("io")},
        "TTIT", {{"kernelio.fdf", "Ardune", "1", "1.0"}}, EXACT}},
    {"event-sets-of-product", nullptr, {}, {EventSetMgrGetEventSetsOfProduct, {T("alpha"), T("/opt/ardune"), T("kernel")}, "TTT",
        {{"kernel", "base", "Kernel base events"}, {"kernel", "io", "Kernel I/O events"}}, ANY_ORDER}},
    {"event-sets-of-database-product-by-service", nullptr, {},
        {EventSetMgrGetEventSetsOfProduct, {T("alpha"), T("/opt/ardune"), T("onyx")}, "TTT", {{"onyx", "sql", "SQL events"}}, EXACT}},
    {"event-sets-of-file", nullptr, {}, {EventSetMgrGetEventSetsOfFile, {T("alpha"), T("/opt/ardune"), T("kernelio.fdf")}, "TTT",
        {{"kernel", "io", "Kernel I/O events"}}, EXACT}},
    {"event-sets-of-file-named-in-two-homes", nullptr, {},
        {EventSetMgrGetEventSetsOfFile, {T("beta"), T("/opt/ardune"), T("kernel.fdf")}, "TTT",
         {{"kernel", "base", "Kernel base events"}}, EXACT}},
    {"products-with-services", nullptr, {}, {ProductMgrGetProducts, {T("alpha"), T("/opt/ardune")}, "TIII",
        {{"kernel", "0", "1", "1"}, {"onyx", "0", "1", "5"}, {"test", "1", "1", "5"}}, ANY_ORDER}},
    {"file-insert-number-written-as-text", FdfFileRepositoryInsert,
        {T("net"), T("tcp"), I(3), T("TCP events"), T("net.fdf"), I(0), I(1), T("1.2"), T("7"), T("Ardune")},
        {FdfFileGetFdfFileInfo, {T("beta"), T("/opt/ardune"), T("net"), T("tcp")}, "TTIT", {{"net.fdf", "Ardune", "7", "1.2"}}, EXACT}},
    {"file-update", FdfFileUpdate, {T("kernel"), T("io"), I(1), T("New"), T("kio2.fdf"), T("1.1"), T("2"), T("Vend")},
        {FdfFileGetFdfFileInfo, {T("alpha"), T("/opt/ardune"), T("kernel"), T("io")}, "TTIT", {{"kio2.fdf", "Vend", "2", "1.1"}}, EXACT}},
    {"file-delete-takes-its-event-sets", FdfFileRepositoryDelete, {T("alpha"), T("/opt/ardune"), T("kernelio.fdf")},
        {EventSetMgrGetEventSetsOfProduct, {T("alpha"), T("/opt/ardune"), T("kernel")}, "TTT",
         {{"kernel", "base", "Kernel base events"}}, EXACT}},
    {"file-set-active", FdfFileSetActive, {T("alpha"), T("/opt/ardune"), T("kernel"), T("base"), I(0)},
        {FdfFileGetActive, {T("alpha"), T("/opt/ardune"), T("kernel"), T("base")}, "I", {{"0"}}, EXACT}},

    // Collections and their usage.
    {"collection-id", nullptr, {}, {CollectionGetID, {T("col_b")}, "I", {{"2"}}, EXACT}},
    {"collection-status", nullptr, {}, {CollectionGetStatus, {T("col_a")}, "I", {{"1"}}, EXACT}},
    {"collection-create-numbers-read-as-text", nullptr, {}, {CollectionCreate, {I(1)}, "TITTTTTRTITHTTII",
        {{"col_a", "1", "first", "/R=I", "cola.dat", "1000", "fmt", "x'010203'", "onyx", "1", "100", "0", "alpha",
          "/opt/ardune", "3600", "0"}}, EXACT}},
    {"collections-by-node-name", nullptr, {}, {CollectionMgrGetCollections, {}, kListColumns, {kColA, kColB, kColC}, 13}},
    {"collections-of-node", nullptr, {}, {CollectionMgrGetCollectionsOfNode, {T("alpha")}, kListColumns, {kColA, kColB}, EXACT}},
    {"collections-of-node-product", nullptr, {}, {CollectionMgrGetCollectionsProduct, {T("alpha"), T("kernel")}, kListColumns,
        {kColA, kColB}, EXACT}},
    {"collections-of-home-product", nullptr, {}, {CollectionMgrGetCollectionsOfProduct, {T("alpha"), T("/opt/ardune"), T("onyx")},
        kListColumns, {kColA}, EXACT}},
    {"count-of-node", nullptr, {}, {CollectionMgrCountOfNode, {T("alpha")}, "I", {{"2"}}, EXACT}},
    {"count-of-node-without-collections", nullptr, {}, {CollectionMgrCountOfNode, {T("gamma")}, "I", {{"0"}}, EXACT}},
    {"count-of-home", nullptr, {}, {CollectionMgrCountOfHome, {T("alpha"), T("/opt/ardune")}, "I", {{"2"}}, EXACT}},
    {"count-of-product", nullptr, {}, {CollectionMgrCountOfProduct, {T("alpha"), T("/opt/ardune"), T("kernel")}, "I", {{"2"}}, EXACT}},
    {"count-of-event-set-used-by-several", nullptr, {},
        {CollectionMgrCountOfEventSet, {T("alpha"), T("/opt/ardune"), T("kernel"), T("base")}, "I", {{"2"}}, EXACT}},
    {"count-of-event-set-in-other-home", nullptr, {},
        {CollectionMgrCountOfEventSet, {T("beta"), T("/opt/ardune"), T("kernel"), T("base")}, "I", {{"1"}}, EXACT}},
    {"count-of-event-set-unused", nullptr, {},
        {CollectionMgrCountOfEventSet, {T("alpha"), T("/opt/ardune"), T("kernel"), T("io")}, "I", {{"0"}}, EXACT}},
    {"formatted-counts-status-3-only", nullptr, {}, {CollectionIsFormatted, {T("col_a")}, "I", {{"1"}}, EXACT}},
    {"formatted-none", nullptr, {}, {CollectionIsFormatted, {T("col_b")}, "I", {{"0"}}, EXACT}},
    {"active-file-products", nullptr, {}, {CollectionCountActiveFdfProducts, {I(1), I(1)}, "I", {{"3"}}, EXACT}},
    {"active-service-products", nullptr, {}, {CollectionCountActiveServiceProducts, {I(1), I(1)}, "I", {{"2"}}, EXACT}},
    {"usage", nullptr, {}, {EventSetMgrGetUsage, {T("col_a")}, "TT", {{"kernel", "base"}, {"onyx", "sql"}}, ANY_ORDER}},
    {"collection-insert", CollectionRepositoryInsert,
        {T("col_d"), I(3), I(0), T("fourth"), T("/R=D"), T("cold.dat"), I(700), T("u"), R("\xff"), T("svc"), I(2), I(50),
         I(1), T("beta"), I(30)},
        {CollectionMgrGetCollectionsOfNode, {T("beta")}, kListColumns,
         {kColC, {"col_d", "0", "fourth", "/R=D", "cold.dat", "700", "u", "x'ff'", "svc", "2", "50", "1", "*", "beta",
                  "/opt/ardune", "30"}}, EXACT}},
    {"collection-delete", CollectionRepositoryDelete, {T("col_b")}, {CollectionMgrCountOfNode, {T("alpha")}, "I", {{"1"}}, EXACT}},
    {"collection-set-status", CollectionSetStatus, {T("col_a"), I(5)}, {CollectionGetStatus, {T("col_a")}, "I", {{"5"}}, EXACT}},
    {"collection-auto-format", CollectionUpdateAutoFormatID, {I(1), I(2)}, {CollectionCreate, {I(1)}, "TITTTTTRTITHTTII",
        {{"col_a", "1", "first", "/R=I", "cola.dat", "1000", "fmt", "x'010203'", "onyx", "1", "100", "0", "alpha",
          "/opt/ardune", "3600", "2"}}, EXACT}},
    {"usage-insert", EventSetMgrInsertUsage, {I(3), T("rdbms"), T("sql")},
        {EventSetMgrGetUsage, {T("col_c")}, "TT", {{"kernel", "base"}, {"rdbms", "sql"}}, ANY_ORDER}},

    // Collection limits.
    {"user-limits", nullptr, {}, {UserLimitRepositoryLoad, {I(1)}, "TI", {{"SCOWL", "42"}, {"ADAMS", "43"}}, ANY_ORDER}},
    {"event-limits", nullptr, {}, {EventLimitRepositoryLoad, {I(1)}, "TI", {{"db file sequential read", "120"}}, EXACT}},
    {"user-limit-insert", UserLimitRepositoryInsert, {I(2), T("BLAKE"), I(44)},
        {UserLimitRepositoryLoad, {I(2)}, "TI", {{"BLAKE", "44"}}, EXACT}},
    {"event-limit-insert", EventLimitRepositoryInsert, {I(2), T("latch free"), I(3)},
        {EventLimitRepositoryLoad, {I(2)}, "TI", {{"latch free", "3"}}, EXACT}},

    // Format runs.
    {"format-create", nullptr, {}, {FormatCreate, {I(1)}, "TTRTHITT",
        {{"05-Dec-2026 09.00.00 AM", "scowl", "x'0908'", "onyx", "0", "3", "17", "col_a"}}, EXACT}},
    {"format-collection-name", nullptr, {}, {FormatGetCollectionNameOf, {I(2)}, "T", {{"col_a"}}, EXACT}},
    {"format-list-by-service-and-user", nullptr, {}, {FormatMgrGetFormats, {T("col_a")}, kFormatColumns,
        {{"05-Dec-2026 09.00.00 AM", "scowl", "x'0908'", "onyx", "0", "3", "col_a", "17", "1"},
         {"06-Dec-2026 09.00.00 AM", "adams", "x'07'", "test", "1", "1", "col_a", "", "2"}}, EXACT}},
    {"format-insert", FormatRepositoryInsert, {I(9), I(2), T("07-Dec-2026 09.00.00 AM"), T("u"), R("\x01"), T("s"), H(1), I(0)},
        {FormatMgrGetFormats, {T("col_b")}, kFormatColumns, {{"07-Dec-2026 09.00.00 AM", "u", "x'01'", "s", "1", "0", "col_b", "", "9"}}, EXACT}},
    {"format-delete", FormatRepositoryDelete, {I(2)}, {FormatMgrGetFormats, {T("col_a")}, kFormatColumns,
        {{"05-Dec-2026 09.00.00 AM", "scowl", "x'0908'", "onyx", "0", "3", "col_a", "17", "1"}}, EXACT}},
    {"format-set-status", FormatSetStatus, {I(1), I(4)}, {CollectionIsFormatted, {T("col_a")}, "I", {{"0"}}, EXACT}},
    {"format-set-column-id", FormatSetFormatColID, {I(2), T("18")}, {FormatCreate, {I(2)}, "TTRTHITT",
        {{"06-Dec-2026 09.00.00 AM", "adams", "x'07'", "test", "1", "1", "18", "col_a"}}, EXACT}},

    // Jobs.
    {"job-info", nullptr, {}, {JobGetJobInfo, {I(100)}, "ITIIT", {{"1", "start.inp", "1", "0", "col_a"}}, EXACT}},
    {"job-info-without-collection", nullptr, {}, {JobGetJobInfo, {I(200)}, "ITIIT", {{"0", "", "6", "0", ""}}, EXACT}},
    {"job-started", nullptr, {}, {JobGetStartedJobIDFromCollectionID, {I(1)}, "I", {{"100"}}, EXACT}},
    {"job-insert", JobRepositoryInsert, {I(300), I(2), T("b.inp"), I(1), I(0)},
        {JobGetStartedJobIDFromCollectionID, {I(2)}, "I", {{"300"}}, EXACT}},
    {"job-delete", JobRepositoryDelete, {I(100)}, {JobGetJobInfo, {I(100)}, "ITIIT", {}, EXACT}},

    // Progress rows.
    {"progress-create", nullptr, {}, {ProgressCreate, {I(2)}, "TIITI", {{"04-Dec-2026 08.00.00 AM", "2", "0", "Created", "1"}}, EXACT}},
    {"progress-by-time", nullptr, {}, {ProgressMgrGetProgress, {T("col_a")}, "TIITI",
        {{"04-Dec-2026 08.00.00 AM", "0", "2", "Created", "1"}, {"05-Dec-2026 09.00.00 AM", "0", "1", "Started", "1"}}, EXACT}},
    {"progress-insert", ProgressRepositoryInsert, {I(50), I(2), T("07-Dec-2026 01.00.00 AM"), I(3), I(2), T("Stopped")},
        {ProgressMgrGetProgress, {T("col_b")}, "TIITI",
         {{"06-Dec-2026 10.00.00 AM", "1", "1", "Other", "2"}, {"07-Dec-2026 01.00.00 AM", "2", "3", "Stopped", "2"}}, EXACT}},
};

// Adds nothing to the fixture. It gives these tests a suite name of their own, which TEST_P and
// the instantiation at the end must both use.
class Catalogue : public RepositoryTest {};

// Walks the whole table in a single test, so the repository is seeded once for each backend and
// not once for each case. The checks inside the loop are EXPECTs: a failing case still reaches its
// rollback and the remaining cases still run.
TEST_P(Catalogue, EveryStatementGivesTheRowsItShould)
{
    ASSERT_NO_FATAL_FAILURE(Seed());
    for (const Case& c : kCases) {
        // Adds the case's id to every failure reported during this pass, since all cases share the
        // same source lines.
        SCOPED_TRACE(c.id);
        // Clears the recorded messages, so that the check further down sees those of this case
        // only.
        QELSeam::Reset();
        // Opened before the change and ended after the read. The select thus sees the change while
        // it is still pending, and the rollback can take it away again.
        QELRepositoryUpdate outer;
        if (c.change) {
            PimoResult r = Change(c.change, c.changeBinds);
            EXPECT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
        }
        // A result separate from the one of the change, whose scope ended with the block above. A
        // failed change and a failed read are reported each with its own error text.
        PimoResult r;
        Rows rows = Query(c.read.sql, c.read.binds, c.read.columns, &r);
        EXPECT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
        // Both lists are printed in full, because RowsMatch says only yes or no and not which row
        // was wrong.
        EXPECT_TRUE(RowsMatch(c.read, rows)) << "expected\n" << Show(c.read.rows) << "got\n" << Show(rows);
        // Success alone is not enough: a statement that succeeded but raised a message to the user
        // fails the case too.
        EXPECT_TRUE(QELSeam::Messages().empty());
        // The rollback is made explicitly so that its result can be checked. If it failed, the
        // following cases would no longer start from the seed.
        EXPECT_TRUE(outer.Rollback().Succeeded());
    }
}

// Draws twice from each sequence and expects two neighbouring numbers, the first of them fixed by
// how many the seed has used.
TEST_P(Catalogue, SequenceSelectsGiveANewNumberOnEveryCall)
{
    ASSERT_NO_FATAL_FAILURE(Seed());
    // Hides the outer Case inside this test, as a sequence select needs neither a change nor a
    // list of expected rows.
    struct Case {
        const char* id;
        const char* sql;
        // The number of draws made by the seed plus one. The value 3 for format ids means that 1
        // and 2 are taken, and the value 1 for collection names means that the seed drew none.
        int firstAfterSeed;     // the seed drew the numbers before it
    };
    const Case cases[] = {
        {"collection-name-numbers", CollectionMgrGetNextCollectionNumber, 1},
        {"format-ids", FormatGetNextID, 3},
        {"progress-ids", ProgressGetNextID, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PimoResult r;
        // This query draws a number and uses it for nothing. The second query must still move on:
        // for progress ids the two return 4 and then 5.
        Rows first = Query(c.sql, {}, "I", &r);
        ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
        Rows second = Query(c.sql, {}, "I", &r);
        ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
        EXPECT_EQ((Rows{{std::to_string(c.firstAfterSeed)}}), first);
        EXPECT_EQ((Rows{{std::to_string(c.firstAfterSeed + 1)}}), second) << "a discarded number is not given again";
    }
    // The sequences drawn inside the inserts numbered the seed's rows.
    PimoResult r;
    // gamma and col_c are the third node and the third collection of the seed, so an id of 3 shows
    // that their inserts drew 1, 2 and 3 in turn.
    EXPECT_EQ((Rows{{"3"}}), Query(NodeGetID, {T("gamma")}, "I", &r));
    EXPECT_EQ((Rows{{"3"}}), Query(CollectionGetID, {T("col_c")}, "I", &r));
}

// Checks the two selects that offer users and events to choose from. They run on a session opened
// for the purpose and not on the repository session, against dictionary tables that the test
// installs and fills itself. The repository is not seeded, as neither select needs its rows.
TEST_P(Catalogue, ChoicesComeFromTheTracedDatabasesDictionary)
{
    qelsql::Error err;
    {
        // The session lives only in this block, so it is closed before the rows are inserted and
        // the traced session is opened.
        std::unique_ptr<qelsql::Session> s = db_->Logon();
        ASSERT_TRUE(s);
        ASSERT_TRUE(qelsql::admin::InstallDictionary(*s, &err)) << err.detail;
    }
    // SCOWL is entered twice on purpose: three rows go in and the select below must return two.
    db_->Exec("INSERT INTO qel_dict_all_users (username, user_id) VALUES ('SYS', 0), ('SCOWL', 42), ('SCOWL', 42)");
    // The column name has to be quoted, because # can't stand in a plain identifier.
    db_->Exec("INSERT INTO qel_dict_event_name (name, \"event#\") VALUES ('latch free', 3), ('db file sequential read', 120)");

    QELDbSession* pTraced = nullptr;
    // The test database plays the traced database too, so its own user, password and service are
    // used for this second logon.
    PimoResult r = QELDb::OpenSession(&pTraced, db_->User().c_str(), db_->Password().c_str(), db_->Service().c_str());
    ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
    // Built as a Read only to hand the expected rows to RowsMatch. The bind list stays empty, and
    // QueryOn is given no binds.
    Read users{UserLimitChoices, {}, "TI", {{"SYS", "0"}, {"SCOWL", "42"}}, ANY_ORDER};
    Rows rows = QueryOn(pTraced, users.sql, users.columns, &r);
    EXPECT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
    EXPECT_TRUE(RowsMatch(users, rows)) << "UNIQUE drops the repeated user\n" << Show(rows);
    // Events are matched in any order as well, so the test doesn't depend on how a backend happens
    // to return them.
    Read events{EventLimitChoices, {}, "TI", {{"latch free", "3"}, {"db file sequential read", "120"}}, ANY_ORDER};
    rows = QueryOn(pTraced, events.sql, events.columns, &r);
    EXPECT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
    EXPECT_TRUE(RowsMatch(events, rows)) << Show(rows);
    // Takes the address of the pointer because closing also clears it, which the next line checks.
    // The session was opened by this test, so the test has to close it.
    EXPECT_TRUE(QELDb::CloseSession(&pTraced).Succeeded());
    EXPECT_EQ(nullptr, pTraced);
}

// Runs each test of the suite once for every backend that AllBackends lists, with BackendName
// supplying the suffix of the test's name. Without this line the TEST_P bodies would have no
// parameter to run with.
INSTANTIATE_TEST_SUITE_P(Backends, Catalogue, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
