// The collection's table list and its alias rule.
#include "koptable.h"

#include <string>

KopTableList::~KopTableList()
{
    for (int i = 1; i <= m_tables.Count(); ++i) delete m_tables.Lookup(i);
    m_tables.Purge();
}

bool KopTableList::AliasTaken(const KYST_String& alias) const
{
    for (int i = 1; i <= m_tables.Count(); ++i)
        if (Lookup(i)->GetAlias().CompareNoCase(alias) == 0) return true;
    return false;
}

KYST_String KopTableList::MakeAlias(const KYST_String& name) const
{
    for (int n = 1; n <= name.Length(); ++n) {
        KYST_String prefix = name.Left(n);
        if (!AliasTaken(prefix)) return prefix;
    }
    // Every prefix is taken (the name itself is another table's alias, for
    // instance "V_A" after "V" and "V_"): numbering ends the search, and the
    // alias still starts with the name.
    for (int k = 1;; ++k) {
        KYST_String alias(name.Str() + std::to_string(k));
        if (!AliasTaken(alias)) return alias;
    }
}

KopTable* KopTableList::FindOrAdd(const KYST_String& name)
{
    for (int i = 1; i <= m_tables.Count(); ++i)
        if (Lookup(i)->HasName(name)) return Lookup(i);
    KopTable* table = new KopTable(name, MakeAlias(name));
    m_tables.Append(table);
    return table;
}
