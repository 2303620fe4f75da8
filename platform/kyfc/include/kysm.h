// kyfc's SQL object: lays a statement out over several lines, and runs SQL
// scripts.
//
// Format (indent, width) puts each clause (SELECT, FROM, WHERE, GROUP BY,
// HAVING, ORDER BY, UNION ...) and each AND / OR of a WHERE on a line of its
// own, indented by indent blanks, and breaks lists after a comma so that no
// line passes width where a break is possible.  Only blanks between tokens
// change, so the statement keeps its meaning; literals and comments stay
// as written.
//
// Scripts (ExecuteFile).  A script is a text file of statements in the
// system's dialect, each ended by ";" outside literals and comments, run in
// order through the transaction (translated like any other statement, no
// binds).  A procedural block (a statement that begins with BEGIN or
// DECLARE, or CREATE [OR REPLACE] FUNCTION / PROCEDURE / TRIGGER) ends at a
// line that holds only "/".  What only one back end can run stands in a
// section of its own:
//
//     --@ sqlite       the statements up to the next marker run only on SQLite
//     --@ postgres     ... only on PostgreSQL
//     --@ all          back to statements for both
//
// A back end's section holds that back end's own SQL, run untranslated.  The
// first failing statement throws (KYEX_DatabaseException); the caller rolls
// the transaction back.
#ifndef KYSM_H
#define KYSM_H

#include "kyst.h"

class KYDB_ReadWriteTxn;

class KYSM_Sql {
public:
    // A new object holds no parse tree and no top entity.  The top entity
    // names the statement's root in the object's parse tree; parsing needs
    // one, so ParseSql gives the object "TopEntity" when it has none.
    bool HasTopEntity() const { return !m_topEntity.IsEmpty(); }
    const KYST_String& TopEntity() const { return m_topEntity; }
    void SetTopEntity(const KYST_String& name) { m_topEntity = name; }
    // The process-wide SQL entity flags word that callers set before
    // parsing (the viewer sets 265).  The layout of Format depends on none
    // of its bits; it is kept so that callers read back what they set.
    static void SetEntityFlags(int flags);
    static int EntityFlags();

    // Keeps text as the statement (its parse: the statement split into
    // tokens).  Throws KYEX_Exception 7011 for an empty statement or an
    // unterminated literal.
    void ParseSql(const KYST_String& text);
    // Lays the parsed statement out (see above) into FormattedText.
    void Format(int indent, int width);
    const KYST_String& FormattedText() const { return m_formatted; }

    // Runs the script at path (a Windows path) in txn.  Throws
    // KYEX_Exception 7011 when the file cannot be read.
    static void ExecuteFile(KYDB_ReadWriteTxn& txn, const KYST_String& path);

private:
    KYST_String m_topEntity;
    KYST_String m_text;
    KYST_String m_formatted;
    bool m_parsed = false;
};

#endif
