// The facility editor's sheet as the trace manager's Product commands open
// it, driven by dialog scripts: a product made through every page, its
// version edited, and a read of a written file, for the tests that run
// the commands through the program's main window.
#ifndef QELPRODUCTSCRIPTS_H
#define QELPRODUCTSCRIPTS_H

#include "asonde.h"
#include "faciluiscript.h"

#include <string>
#include <vector>

namespace qeltest {

// A read of one file through the library, freed at the end of its scope.
struct FdfRead {
    explicit FdfRead(const std::string& strPath);
    ~FdfRead();
    FdfRead(const FdfRead&) = delete;
    FdfRead& operator=(const FdfRead&) = delete;
    std::vector<std::string> EventNames() const;
    bool HasItem(int nNumber, const char* pszName) const;

    std::string m_strPath;
    FdfFileRequest request{};
    bool bRead = false;
};

// The script of Product Create's sheet: the product "Heron Store" version
// 2.1 (facility 4242, vendor 77), its item DEPTH (100), a point event PING
// and a duration event WAIT, the event set PINGS of PING in "pings.fdf",
// then OK.  *pRan is set when it ran on the sheet.
FacilScript CreateHeronStoreScript(bool* pRan);
// The script of Product Edit's sheet over that product: its version
// becomes pszVersion, then OK.
FacilScript EditProductVersionScript(const char* pszVersion, bool* pRan);

}  // namespace qeltest

#endif
