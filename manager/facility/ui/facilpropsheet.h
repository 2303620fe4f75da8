// The facility property sheet (CFacilPropSheet), the editor itself, and its
// General page (CFacilGenDlg).
//
// The trace manager's Product commands build the sheet with a caption and
// the chosen ".fdf" paths (null for a new product), run it modally and
// delete it.  Between constructor and destructor the sheet owns the
// editor's state (facileditorstate.h).  Opening reads the chosen files
// through the tracing library in two passes: the first finds the file of
// the set "ALL" and moves it to the head of the list, the second reads that
// defining file (the product, its items and events) and every further file
// of the same product (one event set each).  A load without an "ALL" file
// ends the run with IDCANCEL before the sheet's loop.  OK writes one file
// per event set; a set that cannot be written offers a Save dialog, and
// cancelling it keeps the sheet open with the other sets written.
//
// Relative set paths name files in the work folder (the installation home
// followed by "\asonde80\admin\fdfwork"); the process's current directory
// is never changed.  A set replaces an existing file only when the sheet
// read that set from it, wrote it there in this run, or the user chose the
// path in a Save dialog (which asks before overwriting); otherwise the
// write fails the ordinary way, so a default name cannot overwrite another
// product's file.
#ifndef FACILPROPSHEET_H
#define FACILPROPSHEET_H

#include "fxdlg.h"
#include "fxsheet.h"

#include "facilclassesdlg.h"
#include "facileventsdlg.h"
#include "facilitemsdlg.h"
#include "lythstring.h"

struct FdfFacilityRecord;
class CStringList;

class CFacilGenDlg : public CPropertyPage
{
    DECLARE_DYNCREATE(CFacilGenDlg)
public:
    CFacilGenDlg();

    // From and into the record's product name, version, facility number,
    // vendor and comment; GetValues also sets the record's kind.
    void SetValues(const FdfFacilityRecord& record);
    void GetValues(FdfFacilityRecord& record) const;

    CString m_strVersion;
    CString m_strProduct;
    int m_nVendor;
    int m_nFacility;
    CString m_strComment;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The base check, then, whatever its outcome, a new product's default
    // file name for the current set.
    BOOL OnKillActive() override;
};

class CFacilPropSheet : public CPropertySheet
{
    DECLARE_DYNAMIC(CFacilPropSheet)
public:
    // pPaths: the chosen files, or null for a new product; the caller keeps
    // the list and deletes it after the sheet (the sheet reorders it).
    CFacilPropSheet(LPCTSTR pszCaption, CStringList* pPaths, CWnd* pParentWnd, UINT iSelectPage);
    ~CFacilPropSheet() override;

    BOOL OnInitDialog() override;

    // 1 loaded; 0 no readable file of the set "ALL".
    int LoadDefinitionFiles(CStringList* pPaths);
    // 1 every set written; 0 at least one set's Save dialog was cancelled.
    int WriteDefinitionFiles(FdfFacilityRecord& record);

    CStringList* GetPaths() const { return m_pPaths; }

    CFacilGenDlg m_pageGeneral;
    CFacilEventsDlg m_pageEvents;
    CFacilItemsDlg m_pageItems;
    CFacilClassesDlg m_pageClasses;

protected:
    afx_msg void OnOK();

    CStringList* m_pPaths;   // not owned

    DECLARE_MESSAGE_MAP()
};

// The current set's path from a new product's name: leading white space
// and every character that cannot stand in a plain file name dropped, the
// first 8 characters kept, ".fdf" appended.  Nothing for an opened product
// or an empty name.
void MakeDefaultFdfName(const CString& strProduct);

// The work folder of the product files and a set path resolved against it
// (an absolute path stays as it is).
LythString FacilWorkFolder();
LythString FacilResolvePath(const LythString& strPath);
// The user chose this path in a Save dialog (which asked before
// overwriting): a set may replace the file there.
void FacilAllowReplace(const LythString& strPath);

#endif
