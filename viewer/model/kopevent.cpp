// The event of a collection as the collection load builds it.
#include "kopevent.h"

#include "kopcollection.h"

KopEvent::~KopEvent()
{
    for (int i = 1; i <= m_drilldownViews.Count(); ++i) delete m_drilldownViews.Lookup(i);
    m_drilldownViews.Purge();
}

KYEL_Element* KopEvent::Clone() const
{
    KopEvent* copy = new KopEvent(m_pFacility);
    copy->m_name = m_name;
    copy->m_pTable = m_pTable;
    copy->m_header = m_header;
    copy->m_number.Set(m_number.Get());
    return copy;
}

void KopEvent::AddDrilldownView(KopMultiViewRecord* record)
{
    m_drilldownViews.Append(record);
}
