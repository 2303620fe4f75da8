// CFacilPropSheet: the placeholder of the facility definition editor.
#include "qelfacilsheet.h"

#include "qelapp.h"
#include "qelr_res.h"

// Stores the path pointer and passes the rest to the base class; the base DoModal is not called,
// so no sheet window appears.
CFacilPropSheet::CFacilPropSheet(LPCTSTR pszCaption, CStringList* pPaths, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_pPaths(pPaths)
{
}

CFacilPropSheet::~CFacilPropSheet() = default;

INT_PTR CFacilPropSheet::DoModal()
{
    LythString strText;
    strText.LoadString(IDS_NOT_AVAILABLE);
    QELApp::DisplayText(strText);
    return IDCANCEL;
}
