// The repository's view tables, made on first use by the viewer's script.
#include "koppreproc.h"

#include "kopdbutil.h"
#include "kydb.h"
#include "kysm.h"

#include <memory>

void KopPreProc::Load()
{
    (void)m_pCollection;
}

void KopPreProc::EnsureViewTables()
{
    if (RepositoryTableExists("QEL_VIEW")) return;
    KYST_String path;
    GetKopScriptsDir(path);
    path.Concatenate("qel_view.sql");
    std::unique_ptr<KYDB_ReadWriteTxn> txn(KYDB_Connection::Repository().StartReadWriteTxn());
    KYSM_Sql::ExecuteFile(*txn, path);
    txn->Commit();
}
