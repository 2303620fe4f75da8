// The data view of every stored drilldown multi-view: statistic items of
// the one traced statement that the drilldown's source row names by its
// statement hash and library cache address.
//
// Invariants:
//   1. The chosen statistic items stand in the base's display event items.
//   2. The view never joins relations (HasRelations is 0).
//   3. Its statement binds the collection number, the source row's hash and
//      its address; without the last two it fetches nothing (CanFetch).
#ifndef KOPSQLSTATSVIEW_H
#define KOPSQLSTATSVIEW_H

#include "kopdataview.h"

class KopSqlStatsView : public KopDataView {
public:
    explicit KopSqlStatsView(KopMultiView* owner) : KopDataView(owner) {}
    // The base's settings, the five texts empty.
    KopSqlStatsView(const KopSqlStatsView& other) : KopDataView(other) {}
    KYEL_Element* Clone() const override { return new KopSqlStatsView(*this); }

    int HasRelations() override { return 0; }
    // The visible statistic items of the event (none for an event other than
    // Parse, Execute or Fetch).
    void GetSelectableItems(KYLI_List& list) override;
    // Collection number, statement hash, library cache address.
    void BuildBindList(KYLI_List& list) override;
    void BuildSql() override;
    // Only statistic items (stored with number 0), found by name.
    void AddItem(const KYVA_Int& itemNumber, const KYST_String& itemName, const KYVA_Int& sortItemNumber,
                 const KYST_String& sortItemName) override;
    // False, after a message, when the source row names no statement.
    bool CanFetch() override;

    void BuildClauses();
    void JoinClauses();

    KYST_String m_selectPart;
    KYST_String m_intoPart;
    KYST_String m_fromPart;
    KYST_String m_wherePart;
    KYST_String m_ending;
};

#endif
