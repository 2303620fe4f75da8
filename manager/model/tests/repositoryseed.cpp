// The seed rows of the integration tests, inserted through the catalogue's
// own insert statements (so those run here too), committed as one unit.
//
//   nodes        1 alpha (active), 2 beta (inactive), 3 gamma (active, no homes)
//   homes        1 alpha:/opt/ardune, 2 alpha:/opt/ardune2, 3 beta:/opt/ardune
//   services     1 onyx and 2 test of home 1, 3 onyx of home 3
//   files        1 kernel/base kernel.fdf, 2 kernel/io kernelio.fdf and
//                3 rdbms/sql rdbms.fdf (a database product) of home 1,
//                4 kernel/base kernel.fdf of home 3 (the same file name)
//   collections  1 col_a and 2 col_b of alpha's home 1, 3 col_c of beta
//   usage        col_a kernel/base and onyx/sql, col_b and col_c kernel/base
//   formats      1 (status 3) and 2 (status 1) of col_a
//   jobs         100 start job of col_a, 200 discovery job (collection 0)
//   progress     1 and 2 of col_a (listed by time: 2 before 1), 3 of col_b
//   limits       users SCOWL 42 and ADAMS 43, event 120 of col_a
#include "repositoryfixture.h"

#include "qeldbstatement.h"
#include "qelstatements.h"

namespace qeltest {

void RepositoryTest::Seed()
{
    using namespace QELSql;
    struct Step {
        const char* sql;
        std::vector<Arg> binds;
    };
    const Step steps[] = {
        {NodeRepositoryInsert, {T("alpha"), T("01-Dec-2026 10.00.00 AM"), T("ok"), I(1)}},
        {NodeRepositoryInsert, {T("beta"), T("02-Dec-2026 11.30.00 AM"), T("unreachable"), I(4)}},
        {NodeRepositoryInsert, {T("gamma"), T("03-Dec-2026 09.15.00 PM"), T("ok"), I(1)}},
        {NodeSetActive, {T("beta"), I(0)}},
        {EnvironRepositoryInsert, {T("/opt/ardune"), I(1), I(0)}},
        {EnvironRepositoryInsert, {T("/opt/ardune2"), I(1), I(2)}},
        {EnvironRepositoryInsert, {T("/opt/ardune"), I(2), I(0)}},
        {EnvironInsertCliVersion, {I(1), T("8.0.4")}},
        {ServiceRepositoryInsert, {I(1), T("onyx"), T("ONYX"), I(0)}},
        {ServiceRepositoryInsert, {I(1), T("test"), T("TST"), I(1)}},
        {ServiceRepositoryInsert, {I(3), T("onyx"), T("ONYX"), I(0)}},
        {FdfFileRepositoryInsert, {T("kernel"), T("base"), I(1), T("Kernel base events"), T("kernel.fdf"), I(0),
                                   I(1), T("1.0"), T("1"), T("Ardune")}},
        {FdfFileRepositoryInsert, {T("kernel"), T("io"), I(1), T("Kernel I/O events"), T("kernelio.fdf"), I(0),
                                   I(0), T("1.0"), T("1"), T("Ardune")}},
        {FdfFileRepositoryInsert, {T("rdbms"), T("sql"), I(1), T("SQL events"), T("rdbms.fdf"), I(1), I(1),
                                   T("2.1"), T("5"), T("Ardune")}},
        {FdfFileRepositoryInsert, {T("kernel"), T("base"), I(3), T("Kernel base events"), T("kernel.fdf"), I(0),
                                   I(1), T("1.0"), T("1"), T("Ardune")}},
        {CollectionRepositoryInsert, {T("col_a"), I(1), I(1), T("first"), T("/R=I"), T("cola.dat"), I(1000),
                                      T("fmt"), R("\x01\x02\x03"), T("onyx"), I(1), I(100), I(0), T("alpha"),
                                      I(3600)}},
        {CollectionRepositoryInsert, {T("col_b"), I(1), I(2), T("second"), T(""), T("colb.dat"), I(2000), T(""),
                                      R(std::string(1, '\0')), T(""), I(0), I(0), I(1), T("alpha"), I(60)}},
        {CollectionRepositoryInsert, {T("col_c"), I(3), I(1), T("third"), T(""), T("colc.dat"), I(500), T(""),
                                      R(std::string(1, '\0')), T(""), I(0), I(0), I(0), T("beta"), I(120)}},
        {EventSetMgrInsertUsage, {I(1), T("kernel"), T("base")}},
        {EventSetMgrInsertUsage, {I(1), T("onyx"), T("sql")}},
        {EventSetMgrInsertUsage, {I(2), T("kernel"), T("base")}},
        {EventSetMgrInsertUsage, {I(3), T("kernel"), T("base")}},
        {FormatRepositoryInsert, {I(1), I(1), T("05-Dec-2026 09.00.00 AM"), T("scowl"), R("\x09\x08"), T("onyx"),
                                  H(0), I(3)}},
        {FormatRepositoryInsert, {I(2), I(1), T("06-Dec-2026 09.00.00 AM"), T("adams"), R("\x07"), T("test"),
                                  H(1), I(1)}},
        {FormatSetFormatColID, {I(1), T("17")}},
        {JobRepositoryInsert, {I(100), I(1), T("start.inp"), I(1), I(0)}},
        {JobRepositoryInsert, {I(200), I(0), T(""), I(6), I(0)}},
        {ProgressRepositoryInsert, {I(1), I(1), T("05-Dec-2026 09.00.00 AM"), I(1), I(0), T("Started")}},
        {ProgressRepositoryInsert, {I(2), I(1), T("04-Dec-2026 08.00.00 AM"), I(2), I(0), T("Created")}},
        {ProgressRepositoryInsert, {I(3), I(2), T("06-Dec-2026 10.00.00 AM"), I(1), I(1), T("Other")}},
        {UserLimitRepositoryInsert, {I(1), T("SCOWL"), I(42)}},
        {UserLimitRepositoryInsert, {I(1), T("ADAMS"), I(43)}},
        {EventLimitRepositoryInsert, {I(1), T("db file sequential read"), I(120)}},
    };
    // Format and progress ids come from their sequences, drawn before the
    // insert as the program does.
    PimoResult r;
    for (const char* draw : {FormatGetNextID, FormatGetNextID, ProgressGetNextID, ProgressGetNextID,
                             ProgressGetNextID}) {
        Rows ids = Query(draw, {}, "I", &r);
        ASSERT_TRUE(r.Succeeded()) << draw << "\n" << r.GetErrorText().GetString();
    }
    QELRepositoryUpdate all;
    for (const Step& s : steps) {
        r = Change(s.sql, s.binds);
        ASSERT_TRUE(r.Succeeded()) << s.sql << "\n" << r.GetErrorText().GetString();
    }
    r = all.Commit();
    ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
    ASSERT_TRUE(QELSeam::Messages().empty());
}

}  // namespace qeltest
