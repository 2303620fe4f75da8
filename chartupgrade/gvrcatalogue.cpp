// The performance monitor's built-in chart catalogue: 51 base queries, each
// with a chart and a window of its own, two composite windows over copies
// of base queries, and five empty windows (GVRDoc::CreateBuiltIns,
// GVRSqlQueryObject::BuildBuiltIn).  The built-ins are never stored; their
// count fixes where the stored entries start, their ids are what stored
// charts and windows name, and their titles are what stored charts bound
// to them show.
#include "adutrace.h"
#include "cofimbstmt.h"
#include "gvrchobj.h"
#include "gvrdoc.h"
#include "gvroperationobject.h"
#include "gvrsqlqueryobject.h"
#include "gvrwndobj.h"

namespace {

// Stands for no label column, no detail or instance id, and no switch. The label and the two ids
// are copied into the query even as -1, while a switch holding it is not copied, so the query
// keeps the value it already has.
const int kNone = -1;
const LONG kList = 262144;      // the kind code of a list of rows (0x40000)
// Given to the 53 windows that hold charts; the five empty windows are left without it.
const int kRefreshSeconds = 30;

struct BuiltInOperation {
    UINT nName;                 // message number, facility "GVR"
    // Passed to AddOperation in this order. The second value is the position of a result column,
    // counted from 0: OP(3003, 0, 1) in query 0 takes d.name, the second column selected.
    // Reordering the columns of a statement therefore means changing these numbers too.
    int v[5];
};

// An entry carries no id, because its place in kBuiltIns is its id. BuildBuiltIn copies the fields
// to the query and treats null pointers as nothing to copy.
struct BuiltInQuery {
    UINT nTitle;                // message number, facility "GVR"
    // In the joins, (+) keeps a row whose partner is missing and fills the partner's columns with
    // nulls. Query 3 thus still lists the latches that no process holds, and query 0 the circuits
    // without a server or session.
    const char* pszSql;
    LONG nKind;
    // Position of the column that labels a row, or kNone. Where it is 0, the operations leave that
    // column out: query 2 has d.name in column 0 and takes its values from columns 1 to 4. Where
    // it is kNone, column 0 is a value like the others.
    LONG nLabel;
    // Ten slots, of which the longest entries, queries 0 and 1, use nine. Slots without an
    // initializer are zeroed by aggregate initialization, which is what gives the unused ones the
    // name 0.
    BuiltInOperation ops[10];   // up to the first with name 0
    // 1 for statements that return one row of figures; such entries need no label column, so their
    // nLabel is kNone.
    int bSingleRow;
    // 1 for exactly the entries of kind 5, which set two figures against each other, such as disk
    // and memory sorts in query 38. The two fields have to be changed together.
    int bRatio;
    // May lie past the end of this table: queries 2, 28 and 12 name 53, 55 and 57, which are in
    // the range CreateEmptyWindows counts through. It must not be used as an index into kBuiltIns
    // without a check.
    LONG nDetail;
    // Where set, one of 47 to 50, the entries that give the same figures per instance. Query 39
    // sums d$fileio as a whole and names 47, which groups those sums by instance.
    LONG nInstance;
    const char* pszPreQuery;    // the dap_monitor procedure, or null
    const char* pszObjectDetail;
    const char* pszInstanceDetail;
    // The switches match the %s places of the detail statements with result columns. Query 43 has
    // two places and sets 0 and 1, the positions of from_val and to_val; queries 40 and 42 have
    // one place per statement and set only the first switch, to 0.
    int nSwitch1;               // kNone: the default
    int nSwitch2;
};

// Operations that name only values 1 and 2.
#define OP(name, v1, v2) {name, {v1, v2, -1, -1, -1}}
// Needed by ratio queries that select their total as a column of its own. In query 8 the values 0,
// 0, 4, 0, 2 name column 0, sum(waits), and column 2, the total sum(gets); in query 17 the total
// comes first, so the last value is 0.
#define OP5(name, v1, v2, v3, v4, v5) {name, {v1, v2, v3, v4, v5}}

// Entries must keep their places: the table is indexed by query id, and nDetail, nInstance, the
// two base lists and the limits 50 and 46 below all count on the order. Queries 0 to 38 read v$
// and sys views; 39 to 50 read d$ tables, and each names a dap_monitor procedure. Where several
// statistics of v$sysstat are wanted side by side, sum(decode(name, 'x', value, 0)) adds the value
// of one statistic and 0 for the other rows, turning a row per statistic into one row with a
// column for each.
const BuiltInQuery kBuiltIns[51] = {
    /* 0 */ {3002, "select c.circuit, d.name, s.name, c.status, c.queue, c.bytes, c.messages, c.breaks, ss.username "
                   "from v$circuit c, v$dispatcher d, v$shared_server s, v$session ss "
                   "where c.dispatcher = d.paddr(+) and c.server = s.paddr(+) and c.saddr = ss.saddr(+)",
             kList, kNone,
             {OP(3062, 0, 0), OP(3003, 0, 1), OP(3004, 0, 2), OP(3005, 0, 3), OP(3006, 0, 4), OP(3007, 0, 5),
              OP(3008, 0, 6), OP(3009, 0, 7), OP(3010, 0, 8)},
             0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 1 */ {3011, "select name, status, accept, messages, bytes, breaks, owned, busy, idle from v$dispatcher",
             kList, kNone,
             {OP(3003, 0, 0), OP(3007, 0, 1), OP(3012, 0, 2), OP(3013, 0, 3), OP(3014, 0, 4), OP(3015, 0, 5),
              OP(3016, 0, 6), OP(3017, 0, 7), OP(3018, 0, 8)},
             0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 2 */ {3019, "select d.name, f.phyrds, f.phywrts, f.phyblkrd, f.phyblkwrt from V$DBFILE d, V$FILESTAT f "
                   "where d.file# = f.file#",
             1, 0, {OP(3020, 4, 1), OP(3021, 4, 2), OP(3022, 4, 3), OP(3023, 4, 4)},
             0, 0, 53, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 3 */ {3024, "select n.name, l.gets, l.misses, l.sleeps, l.immediate_gets, l.immediate_misses, h.pid "
                   "from v$latch l, v$latchname n, v$latchholder h where l.latch# = n.latch# and l.addr = h.laddr(+)",
             kList, 0,
             {OP(3025, 0, 1), OP(3026, 1, 2), OP(3027, 1, 3), OP(3028, 1, 4), OP(3029, 1, 5), OP(3030, 1, 6)},
             0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 4 */ {3031, "select * from v$librarycache order by namespace", kList, 0, {},
             0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 5 */ {3035, "select s.sid, s.username, s.osuser, l.type, l.id1, l.id2, l.lmode, l.request "
                   "from v$lock l, v$session s where l.sid = s.sid",
             kList, kNone,
             {OP(3043, 0, 0), OP(3005, 0, 1), OP(3006, 0, 2), OP(3036, 0, 3), OP(3037, 0, 4), OP(3038, 0, 5),
              OP(3039, 0, 6), OP(3040, 0, 7)},
             0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 6 */ {3041, "select p.spid, p.pid, s.sid, p.program, p.terminal, p.background "
                   "from v$process p, v$session s where p.addr = s.paddr(+)",
             kList, kNone,
             {OP(3054, 0, 0), OP(3042, 0, 1), OP(3043, 0, 2), OP(3044, 0, 3), OP(3045, 0, 4), OP(3046, 0, 5)},
             0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 7 */ {3047, "select paddr, type, queued, wait, totalq from v$queue", kList, kNone,
             {OP(3132, 0, 0), OP(3048, 0, 1), OP(3049, 0, 2), OP(3050, 0, 3), OP(3051, 0, 4)},
             0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 8 */ {3052, "select sum(waits), sum(gets) - sum(waits), sum(gets) from v$rollstat", 5, kNone,
             {OP5(3033, 0, 0, 4, 0, 2), OP5(3034, 0, 1, 4, 0, 2)},
             1, 1, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 9 */ {3053, "select s.username, s.osuser, p.spid, s.status, s.sid, s.program, a.name "
                   "from v$session s, v$process p, audit_actions a "
                   "where s.paddr = p.addr and s.command = a.action",
             kList, kNone,
             {OP(3005, 0, 0), OP(3006, 0, 1), OP(3054, 0, 2), OP(3007, 0, 3), OP(3043, 0, 4), OP(3055, 0, 5),
              OP(3056, 0, 6)},
             0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 10 */ {3057, "select name, status, messages, bytes, breaks, requests, circuit from v$shared_server",
              kList, kNone,
              {OP(3133, 0, 0), OP(3007, 0, 1), OP(3058, 0, 2), OP(3059, 0, 3), OP(3060, 0, 4), OP(3061, 0, 5),
               OP(3062, 0, 6)},
              0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 11 */ {3063, "select sql_text, executions, disk_reads, buffer_gets, sorts from v$sqlarea", kList, kNone,
              {OP(3131, 0, 0), OP(3064, 0, 1), OP(3065, 0, 2), OP(3066, 0, 3), OP(3067, 0, 4)},
              0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 12 */ {3089, "select sum(decode(name, 'sorts (disk)', value, 0)), sum(decode(name, 'sorts (memory)', value, 0)) "
                    "from v$sysstat",
              1, kNone, {OP(3090, 4, 1), OP(3091, 4, 0)},
              1, 0, 57, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 13 */ {3068, "select name, value from v$sysstat", kList, 0, {OP(3069, 0, 1), OP(3070, 1, 1)},
              0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 14 */ {3071, "select sid, owner, object from v$access", kList, kNone,
              {OP(3005, 0, 0), OP(3072, 0, 1), OP(3073, 0, 2)},
              0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 15 */ {3074, "select t.tablespace_name, t.status, sum(f.bytes), sum(q.bytes) "
                    "from sys.dba_tablespaces t, sys.dba_ts_quotas q, sys.dba_data_files f "
                    "where t.tablespace_name = f.tablespace_name and t.tablespace_name = q.tablespace_name(+) "
                    "group by t.tablespace_name, t.status",
              kList, kNone, {OP(3133, 0, 0), OP(3007, 0, 1), OP(3075, 0, 2), OP(3076, 0, 3)},
              0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 16 */ {3081, "select sum(decode(name, 'physical reads', value, 0)), "
                    "sum(decode(name, 'db block gets', value, 0)) + sum(decode(name, 'consistent gets', value, 0)) "
                    "from v$sysstat",
              5, kNone, {OP(3033, 0, 0), OP(3034, 0, 1)},
              1, 1, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 17 */ {3082, "select sum(gets), sum(getmisses), sum(gets) - sum(getmisses) from v$rowcache", 5, kNone,
              {OP5(3033, 0, 2, 4, 0, 0), OP5(3034, 0, 1, 4, 0, 0)},
              1, 1, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 18 */ {3083, "select sum(misses), sum(gets) - sum(misses), sum(gets) from v$latch", 5, kNone,
              {OP5(3033, 0, 0, 4, 0, 2), OP5(3034, 0, 1, 4, 0, 2)},
              1, 1, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 19 */ {3084, "select sum(w.count), sum(s.value) - sum(w.count), sum(s.value) from v$waitstat w, v$sysstat s "
                    "where s.name in ('db block gets', 'consistent gets')",
              5, kNone, {OP5(3033, 0, 0, 4, 0, 2), OP5(3034, 0, 1, 4, 0, 2)},
              1, 1, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 20 */ {3085, "select sum(phyrds), sum(phywrts) from v$filestat", 1, kNone, {OP(3020, 4, 0), OP(3021, 4, 1)},
              1, 0, 2, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 21 */ {3032, "select sum(pins), sum(reloads), sum(pins)-sum(reloads) from v$librarycache", 5, kNone,
              {OP5(3033, 0, 2, 4, 0, 0), OP5(3034, 0, 1, 4, 0, 0)},
              1, 1, 4, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 22 */ {3092, "select sessions_current from v$license", 2, kNone, {OP(3093, 0, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 23 */ {3094, "select count(*) from v$session", 2, kNone, {OP(3095, 0, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 24 */ {3098, "select count(*) from v$session_wait where wait_time = 0", 2, kNone, {OP(3099, 0, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 25 */ {3100, "select count(*) from v$session where status = 'ACTIVE'", 2, kNone, {OP(3101, 0, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 26 */ {3102, "select value from v$sysstat where name = 'user commits'", 1, kNone, {OP(3087, 4, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 27 */ {3103, "select sum(total_waits) from v$system_event", 1, kNone, {OP(3104, 4, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 28 */ {3105, "select sum(s.value) from v$statname n, v$sesstat s "
                    "where n.statistic# = s.statistic# and n.name = 'opened cursors current'",
              2, kNone, {OP(3106, 0, 0)},
              1, 0, 55, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 29 */ {3107, "select value from v$sysstat where name = 'user calls'", 1, kNone, {OP(3108, 4, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 30 */ {3109, "select value from v$sysstat where name = 'execute count'", 1, kNone, {OP(3110, 4, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 31 */ {3111, "select value from v$sysstat where name = 'parse count'", 1, kNone, {OP(3112, 4, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 32 */ {3113, "select sum(decode(name, 'redo log space requests', value, 0)), "
                    "sum(decode(name, 'redo entries', value, 0)) from v$sysstat",
              5, kNone, {OP(3033, 0, 0), OP(3034, 0, 1)},
              1, 1, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 33 */ {3096, "select count(*) from v$session_wait where wait_time <> 0", 2, kNone, {OP(3097, 0, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 34 */ {3086, "select sum(decode(name, 'user commits', value, 0)), sum(decode(name, 'user rollbacks', value, 0)), "
                    "sum(decode(name, 'physical reads', value, 0)) from v$sysstat",
              1, kNone, {OP(3087, 4, 0), OP(3088, 4, 1), OP(3020, 4, 2)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 35 */ {3077, "select tablespace_name, sum(bytes), max(bytes), count(*) from sys.dba_free_space "
                    "group by tablespace_name",
              2, 0, {OP(3078, 0, 1), OP(3079, 0, 2), OP(3080, 0, 3)},
              0, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 36 */ {3114, "select sum(decode(name, 'table scans (short tables)', value, 0)), "
                    "sum(decode(name, 'table scans (long tables)', value, 0)), "
                    "sum(decode(name, 'table fetch by rowid', value, 0)) from v$sysstat",
              1, kNone, {OP(3115, 4, 0), OP(3116, 4, 1), OP(3117, 4, 2)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 37 */ {3118, "select value from v$sysstat where name = 'logons current'", 1, kNone, {OP(3119, 0, 0)},
              1, 0, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 38 */ {3120, "select sum(decode(name, 'sorts (disk)', value, 0)), sum(decode(name, 'sorts (memory)', value, 0)) "
                    "from v$sysstat",
              5, kNone, {OP(3033, 0, 0), OP(3034, 0, 1)},
              1, 1, kNone, kNone, nullptr, nullptr, nullptr, kNone, kNone},
    /* 39 */ {3136, "select sum(phyrds) PHYRDS, sum(phywrts) PHYWRTS from d$fileio", 2, kNone,
              {OP(3020, 4, 0), OP(3021, 4, 1)},
              1, 0, 40, 47, "fileio", nullptr, nullptr, kNone, kNone},
    /* 40 */ {3137, "select filename, PHYRDS, PHYWRTS, PHYBLKRD, PHYBLKWRT from d$fileio order by filename", 2, 0,
              {OP(3020, 4, 1), OP(3021, 4, 2), OP(3022, 4, 3), OP(3023, 4, 4)},
              0, 0, kNone, kNone, "fileio", nullptr,
              "select instance, PHYRDS, PHYWRTS, "
              "PHYBLKRD, PHYBLKWRT from d$fileio "
              "where filename = '%s' "
              "order by PHYRDS+PHYWRTS+PHYBLKRD+PHYBLKWRT desc",
              0, kNone},
    /* 41 */ {3140, "select sum(counter) from d$ping", 2, kNone, {OP(3139, 0, 0)},
              1, 0, 42, 48, "blkping", nullptr, nullptr, kNone, kNone},
    /* 42 */ {3141, "select t.name, sum(p.counter) from d$ping p, sys.ts$ t where p.ts# = t.ts# group by t.name", 2, 0,
              {OP(3139, 0, 1)},
              0, 0, kNone, kNone, "blkping",
              "select p.file#, p.block#, p.counter from d$ping p, sys.ts$ t where p.ts# = t.ts# and t.name = '%s' ",
              "select instance, sum(counter) from d$ping p, sys.ts$ t where p.ts# = t.ts# and t.name = '%s' "
              "group by instance ",
              0, kNone},
    /* 43 */ {3143, "select from_val, to_val, sum(counter) "
                    "from d$lockact group by from_val, to_val",
              2, 0, {OP(3144, 0, 2)},
              0, 0, kNone, kNone, "lockact", nullptr,
              "select instance, sum(counter) from d$lockact "
              "where from_val = '%s' and to_val = '%s' "
              "group by instance ",
              0, 1},
    /* 44 */ {3145, "select instance, username, sid, osuser, spid, status, serial#, program, command from d$session",
              kList, 0,
              {OP(3005, 0, 1), OP(3146, 0, 2), OP(3006, 0, 3), OP(3054, 0, 4), OP(3007, 0, 5), OP(3043, 0, 6),
               OP(3055, 0, 7), OP(3056, 0, 8)},
              0, 0, kNone, kNone, "session", nullptr, nullptr, kNone, kNone},
    /* 45 */ {3147, "select count(*) from d$session", 2, kNone, {OP(3095, 0, 0)},
              1, 0, kNone, 49, "session", nullptr, nullptr, kNone, kNone},
    /* 46 */ {3149, "select sum(sessions_current) from d$license", 2, kNone, {OP(3093, 0, 0)},
              1, 0, kNone, 50, "license", nullptr, nullptr, kNone, kNone},
    /* 47 */ {3138, "select instance, sum(phyrds), sum(phywrts) from d$fileio group by instance", 2, 0,
              {OP(3020, 4, 1), OP(3021, 4, 2)},
              0, 0, kNone, kNone, "fileio", nullptr, nullptr, kNone, kNone},
    /* 48 */ {3142, "select instance, sum(counter) from d$ping group by instance", 2, 0, {OP(3139, 0, 1)},
              0, 0, kNone, kNone, "blkping", nullptr, nullptr, kNone, kNone},
    /* 49 */ {3148, "select instance, count(*) from d$session group by instance", 2, 0, {OP(3095, 0, 1)},
              0, 0, kNone, kNone, "session", nullptr, nullptr, kNone, kNone},
    /* 50 */ {3150, "select instance, sessions_current from d$license", 2, 0, {OP(3093, 0, 1)},
              0, 0, kNone, kNone, "license", nullptr, nullptr, kNone, kNone},
};

#undef OP
#undef OP5

// Ids of base queries, in the order their charts join the window. The entries from 39 on that are
// missing here, 40, 42 and 47 to 50, are those the others name as detail or instance ids.
const int kMultiInstanceBases[] = {39, 41, 43, 44, 45, 46};
// The order is that of the charts in the window, not of the ids. Ids in both lists must stay
// within 0 to 50, because positions after that are taken by copies.
const int kOverviewBases[] = {16, 21, 17, 32, 8, 22, 23, 33, 25, 28, 20, 34, 12};

// Lets the table hold numbers instead of text: the wording is looked up when an object is built.
LythString Message(UINT nNumber)
{
    LythString text;
    text.LoadMessage(nNumber, "GVR", 0);
    return text;
}

}  // namespace

// Fills the query from the table entry that m_nId selects. SetDocument has to be called first,
// since the statement comes from the document. An id outside 0 to 50 takes nothing from the table
// and reaches only the m_nSwitch3 step at the end.
void GVRSqlQueryObject::BuildBuiltIn()
{
    CoFimbStmt* pStmt = m_pDoc != nullptr ? m_pDoc->m_pStmt : nullptr;
    // If the assertion returns, the query is still filled from the table; only the steps that use
    // the statement are left out, so query 4 would end up with no operations.
    if (pStmt == nullptr) AduAssertFailedLine("gvrqsql", 73);
    if (m_nId >= 0 && m_nId <= 50) {
        const BuiltInQuery& q = kBuiltIns[m_nId];
        m_strSql = q.pszSql;
        // The statement belongs to the document, not to this query, so the next query built
        // replaces the text. For query 4 the text must be set before DoSQL runs below.
        if (pStmt != nullptr) pStmt->SetSQLText(m_strSql);
        SetTitle(Message(q.nTitle));
        m_nKind = q.nKind;
        m_nLabelColumn = q.nLabel;
        m_bSingleRow = q.bSingleRow;
        m_bRatio = q.bRatio;
        m_nDetailQueryId = q.nDetail;
        m_nInstanceQueryId = q.nInstance;
        if (q.pszPreQuery != nullptr) {
            // Builds an anonymous PL/SQL block: "fileio" becomes "begin dap_monitor.fileio; end;".
            // The semicolon after the call and the one after end are both part of the syntax.
            m_strPreQuery = "begin dap_monitor.";
            m_strPreQuery += q.pszPreQuery;
            m_strPreQuery += "; end;";
        }
        if (q.pszObjectDetail != nullptr) m_strObjectDetailQuery = q.pszObjectDetail;
        if (q.pszInstanceDetail != nullptr) m_strInstanceDetailQuery = q.pszInstanceDetail;
        if (q.nSwitch1 != kNone) m_nSwitch1 = q.nSwitch1;
        if (q.nSwitch2 != kNone) m_nSwitch2 = q.nSwitch2;
        // Visits all ten slots and skips the unused ones. Query 4 has no operations in the table,
        // so it gets none here.
        for (const BuiltInOperation& op : q.ops)
            if (op.nName != 0) AddOperation(Message(op.nName), op.v[0], op.v[1], op.v[2], op.v[3], op.v[4]);
        if (m_nId == 4) {
            // The library cache's columns differ between server releases:
            // one operation per result column after the namespace.
            if (pStmt != nullptr) {
                // Run while the catalogue is being built, so the server must be reachable through
                // the statement by then.
                pStmt->DoSQL();
                LythString name;
                short nType = 0;
                LONG nSize = 0;
                // GetColumnInfo counts columns from 1 and AddOperation from 0, hence pos - 1. With
                // the columns namespace, gets and gethits, pos 2 adds gets as column 1, pos 3 adds
                // gethits as column 2, and pos 4 ends the loop with a non-zero result. A column
                // without a name is skipped, but pos still advances, so later columns keep their
                // true positions.
                for (int pos = 2; pStmt->GetColumnInfo(pos, &name, &nType, &nSize) == 0; ++pos)
                    if (!name.IsEmpty()) AddOperation(name, 0, pos - 1, -1, -1, -1);
            }
            m_nKind = kList;
        }
    }
    // Comes after the kind is final. Queries of kind 1, such as 2 and 26, keep the value they had.
    if (m_nKind != 1) m_nSwitch3 = 1;
}

// Adds 70 queries, 70 charts and 58 windows. Counted from an empty document, windows 0 to 50
// belong to the base queries, 51 is the multi-instance window, 52 the overview and 53 to 57 the
// empty ones; the 19 query copies follow the bases as 51 to 69. Changing the order of creation
// shifts these places.
void GVRDoc::CreateBuiltIns()
{
    // A second call does nothing. When the built-ins are not wanted, the created flag stays 0, so
    // a later call can still make them.
    if (m_bBuiltInsCreated || !m_bBuiltInsWanted) return;
    for (int i = 0; i <= 50; ++i) {
        GVRSqlQueryObject* pQuery = new GVRSqlQueryObject;
        pQuery->SetDocument(this);
        // The loop counter is not passed on: the entry is chosen by the id the query already has,
        // which must therefore equal i.
        pQuery->BuildBuiltIn();
        pQuery->m_bUserDefined = 0;
        AddQuery(pQuery);

        GVRChObj* pChart = new GVRChObj;
        // Follows BuildBuiltIn because the chart copies the query's title at this moment; attached
        // earlier, it would miss the title set there.
        pChart->Attach(this, pQuery);
        // Charts are constructed as user-defined, so the flag has to be cleared for a built-in.
        pChart->m_bUserDefined = 0;
        AddChart(pChart);

        GVRWndObj* pWnd = new GVRWndObj;
        pWnd->Init(this, pQuery->GetTitle());
        pWnd->AddChart(pChart);
        pWnd->m_bUserDefined = 0;
        pWnd->SetRefreshInterval(kRefreshSeconds);
        // Windows 47 to 50 show the per-instance entries, those that nInstance refers to.
        if (i > 46) pWnd->m_bMultiInstance = 1;
        AddWindow(pWnd);
    }
    // The composite windows look up base queries in the document, so all 51 must have been added
    // before this.
    CreateMultiInstanceWindow();
    CreateOverviewWindow();
    CreateEmptyWindows();
    m_bBuiltInsCreated = 1;
}

// Builds one window with a chart for each listed base query. Each chart gets its own copy of the
// query, because Attach makes the chart the query's m_pChart; attaching the base itself would take
// it away from the chart in its own window.
void GVRDoc::CreateCompositeWindow(UINT nTitle, const int* pnBaseIds, int nCount, int nLayout)
{
    GVRWndObj* pWnd = new GVRWndObj;
    pWnd->Init(this, Message(nTitle));
    for (int k = 0; k < nCount; ++k) {
        GVRChObj* pChart = new GVRChObj;
        // An id serves as a position here, which holds because the base queries were added first
        // and in id order. The cast is valid for the same reason: positions 0 to 50 hold the
        // GVRSqlQueryObjects made by CreateBuiltIns.
        GVRSqlQueryObject* pBase = static_cast<GVRSqlQueryObject*>(GetQueryAt(pnBaseIds[k]));
        GVRSqlQueryObject* pCopy = new GVRSqlQueryObject;
        pCopy->SetDocument(this);
        pCopy->CopyFrom(pBase, TRUE);
        // Set after CopyFrom, so that the copy counts as built-in whatever CopyFrom does with the
        // flag.
        pCopy->m_bUserDefined = 0;
        AddQuery(pCopy);
        pChart->Attach(this, pCopy);
        pChart->m_bUserDefined = 0;
        pWnd->AddChart(pChart);
        AddChart(pChart);
    }
    pWnd->m_nLayout = nLayout;
    pWnd->m_bUserDefined = 0;
    pWnd->SetRefreshInterval(kRefreshSeconds);
    AddWindow(pWnd);
}

void GVRDoc::CreateMultiInstanceWindow()
{
    // The count comes from the array itself, so an id added to the list needs no change here; it
    // does move the places of all queries and charts created after it.
    CreateCompositeWindow(3156, kMultiInstanceBases, int(sizeof kMultiInstanceBases / sizeof *kMultiInstanceBases), 2);
}

void GVRDoc::CreateOverviewWindow()
{
    CreateCompositeWindow(3155, kOverviewBases, int(sizeof kOverviewBases / sizeof *kOverviewBases), 5);
}

void GVRDoc::CreateEmptyWindows()
{
    // Counts in window places, which follow the 51 base windows and the two composite ones. Adding
    // a window before these means moving both limits and the two offsets below.
    for (int n = 53; n <= 57; ++n) {
        GVRWndObj* pWnd = new GVRWndObj;
        // 53 + 3947 gives message 4000 for the first window, and 57 gives 4004 for the last.
        pWnd->Init(this, Message(n + 3947));
        // Numbers the empty windows 0 to 4, so they can be told apart although they hold no chart.
        pWnd->m_nEmptyWindow = n - 53;
        pWnd->m_bUserDefined = 0;
        AddWindow(pWnd);
    }
}
