// CFacilPropSheet: the entry points of the facility definition editor that
// the Product commands open.  The editor itself is not in this release:
// DoModal tells the user so and answers IDCANCEL, so the commands run their
// whole path (caption, chosen files, the sheet's life) already.
#ifndef QELFACILSHEET_H
#define QELFACILSHEET_H

#include "fxext.h"

class CStringList;

class CFacilPropSheet : public CPropertySheet
{
public:
    // pPaths: the chosen facility definition files, or null for a new
    // product; the caller keeps the list and deletes it after the sheet.
    CFacilPropSheet(LPCTSTR pszCaption, CStringList* pPaths, CWnd* pParentWnd, UINT iSelectPage);
    ~CFacilPropSheet() override;

    INT_PTR DoModal() override;

    CStringList* GetPaths() const { return m_pPaths; }

protected:
    CStringList* m_pPaths;   // not owned
};

#endif
