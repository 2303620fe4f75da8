// QELRegistrySettings: the trace manager's per-user preferences under
// HKEY_CURRENT_USER\SOFTWARE\Ardune\Trace\1.5.5 (the format defaults, with
// the password enciphered with the user name as the key text, and the main
// window's rectangle) and the workstation's installation home.  No window
// header: the model's tests link it.
//
// The object has no state; every call opens and closes the key.  Registry
// failures are silent: reads report failure and leave the caller's values,
// writes do nothing.
#ifndef QELREGISTRYSETTINGS_H
#define QELREGISTRYSETTINGS_H

#include "fxobject.h"
#include "lythstring.h"

#include <windows.h>

class QELByteBuffer;

class QELRegistrySettings : public CObject
{
public:
    // The key path under HKEY_CURRENT_USER, with the version text.
    static LythString GetKeyPath();

    // A REG_SZ value of at most 255 characters; missing or longer: false,
    // strValue unchanged.
    BOOL ReadString(const char* pszValueName, LythString& strValue);
    // A binary value of at most 256 bytes into new memory that the caller
    // frees with delete[] (buffer capacity 256); false leaves buffer as it was.
    BOOL ReadBinary(const char* pszValueName, QELByteBuffer& buffer);
    void WriteString(const char* pszValueName, const LythString& strValue);
    void WriteBinary(const char* pszValueName, const QELByteBuffer& buffer);

    // The password is written only when not empty (an empty one keeps the
    // last stored).
    void SaveFormatDefaults(const LythString& strService, const LythString& strUser, const LythString& strPassword,
                            const LythString& strCommitInterval, int nPartial);
    // Missing values leave the caller's; commit "2500" and partial "1" are
    // written back when missing.
    void LoadFormatDefaults(LythString& strService, LythString& strUser, LythString& strPassword,
                            LythString& strCommitInterval, int& nPartial);
    // The stored rectangle (0,0,710,490 written back when missing), raised
    // to at least 710 by 490 from its left and top.
    void RestoreFrameRect(RECT& rect);
    void SaveFrameRect(int nLeft, int nTop, int nRight, int nBottom);

    static LythString GetArduneHome();
    static void GetArduneHome(LythString& strHome);
};

#endif
