// The tables that a collection's queries select from, each with the alias
// that every statement of the collection writes after it.
//
// Invariants of a KopTableList:
//   1. No two tables have names equal ignoring case (FindOrAdd answers the
//      one already there).
//   2. No two tables have aliases equal ignoring case, so an alias names
//      one table in any statement of the collection.
//   3. The list owns its tables and deletes them when it is destroyed.
#ifndef KOPTABLE_H
#define KOPTABLE_H

#include "kyel.h"
#include "kyst.h"

class KopTable : public KYEL_Element {
public:
    KopTable(const KYST_String& name, const KYST_String& alias) : m_name(name), m_alias(alias) {}
    KYEL_Element* Clone() const override { return new KopTable(m_name, m_alias); }

    const KYST_String& GetName() const { return m_name; }
    const KYST_String& GetAlias() const { return m_alias; }
    // The name equals text, ignoring case.
    bool HasName(const KYST_String& text) const { return m_name.CompareNoCase(text) == 0; }

private:
    KYST_String m_name;
    KYST_String m_alias;
};

class KopTableList {
public:
    KopTableList() = default;
    KopTableList(const KopTableList&) = delete;
    KopTableList& operator=(const KopTableList&) = delete;
    ~KopTableList();

    // The table named name (ignoring case); when there is none, a new table
    // with that name and a fresh alias (MakeAlias), appended.  The list
    // keeps ownership.
    KopTable* FindOrAdd(const KYST_String& name);
    // The alias a new table of that name gets: its shortest prefix that no
    // table of the list has as its alias.  When every prefix is taken, the
    // whole name followed by the first number from 1 up that is free.
    KYST_String MakeAlias(const KYST_String& name) const;

    int Count() const { return m_tables.Count(); }
    // The table at position pos (1-based), null when there is none.
    KopTable* Lookup(int pos) const { return static_cast<KopTable*>(m_tables.Lookup(pos)); }

private:
    bool AliasTaken(const KYST_String& alias) const;

    KYLI_List m_tables;   // of KopTable, owned
};

#endif
