// GorvDataSet (gorvdataset.h).
#include "gorvdataset.h"

// Answers lookups by position or exact text over the rows its statement added, with the empty text
// or -1 for a miss.
GorvDataSet::GorvDataSet() : m_nItems(0) {}

GorvDataSet::~GorvDataSet() = default;

LythString GorvDataSet::GetItem(int nRow, int nItem) const
{
    // Checks the row's own length, because AddRow does not hold rows to m_nItems.
    if (nRow < 0 || nRow >= NumRows() || nItem < 0 || nItem >= static_cast<int>(m_rows[nRow].size()))
        return LythString();
    return LythString(m_rows[nRow][nItem].c_str());
}

int GorvDataSet::FindItem(const char* pszValue, int nItem, int nAfterRow) const
{
    if (!pszValue || nItem < 0) return -1;
    for (int r = nAfterRow < 0 ? 0 : nAfterRow + 1; r < NumRows(); ++r)
        if (nItem < static_cast<int>(m_rows[r].size()) && m_rows[r][nItem] == pszValue) return r;
    return -1;
}
