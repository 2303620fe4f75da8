// GorvDataSet: the rows of one query of the SQL session library, each row
// a list of texts (numbers as their decimal text, NULL as the empty text).
// Whoever takes a data set from CoFimbStmt::GetData owns it and deletes it.
#ifndef GORVDATASET_H
#define GORVDATASET_H

#include "lythstring.h"

#include <string>
#include <vector>

class GorvDataSet
{
public:
    GorvDataSet();
    virtual ~GorvDataSet();
    GorvDataSet(const GorvDataSet&) = delete;
    GorvDataSet& operator=(const GorvDataSet&) = delete;

    int NumRows() const { return static_cast<int>(m_rows.size()); }
    // Items of each row (the query's select-list length).
    int NumItems() const { return m_nItems; }
    // Item nItem (0-based) of row nRow (0-based); the empty text outside
    // the data set.
    LythString GetItem(int nRow, int nItem) const;
    // The first row after nAfterRow (-1: from the first) whose item nItem
    // is exactly pszValue; -1 when none is.
    int FindItem(const char* pszValue, int nItem, int nAfterRow) const;

    // Filled by the statement that made it.
    void SetItemCount(int nItems) { m_nItems = nItems; }
    void AddRow(std::vector<std::string> row) { m_rows.push_back(std::move(row)); }

private:
    int m_nItems;
    std::vector<std::vector<std::string>> m_rows;
};

#endif
