// The maker's utility library: where the program's resource library, its
// help file and its installation home are, the workstation's language, the
// program's registry keys, and the cipher of stored format passwords.  All
// operations are static; nothing is kept between calls.
//
// Settings.  The workstation's settings are values under
// HKEY_LOCAL_MACHINE\SOFTWARE\Ardune (scripts/registry/quib.reg seeds them
// in the Wine prefix):
//
//   value            type    meaning                          when missing or empty
//   ARDUNE_HOME      REG_SZ  installation home directory      the program's directory
//   ARDUNE_LANGUAGE  REG_SZ  language symbol ("US", "DE")     "US"
//   ARDUNE_NLS_LANG  REG_SZ  language setting handed to the   the user's locale as
//                            scheduler control, unchanged     "<language>_<country>.<code page>"
//
// Files.  The language resource library "<base>" is "<base>.dll" in the
// program's directory, loaded by its full path (never through the DLL search
// path, so a library of that name elsewhere cannot stand in for it).  A
// language file "<base>", "<ext>" is "<program directory>\<base><symbol>.<ext>"
// for the current language symbol, e.g. "qelhUS.hlp".
//
// The cipher.  Format passwords are stored enciphered with a key made from
// the user name they belong to.  It is a real cipher (AES-256 in GCM mode
// through Win32 BCrypt, the key the SHA-256 digest of a fixed label and the
// key text, a fresh random nonce per enciphering), but the key text is not
// a secret: every installation that shares a repository must read the
// others' format passwords, so no per-installation secret enters the key.
// The cipher therefore guards against casual reading of the repository and
// of the registry only, not against anyone who holds this library.
//
// Enciphered form (QUIB_CIPHER_OVERHEAD + n bytes for a clear text of n bytes):
//   byte 0        form version, 1 (also authenticated)
//   bytes 1-12    nonce
//   bytes 13-28   authentication tag
//   bytes 29-     the enciphered clear text followed by one zero byte (so
//                 that even an empty password enciphers at least one byte,
//                 which the tag then covers)
// It fits the 256-byte registry buffer and raw repository columns for clear
// texts of up to QUIB_CIPHER_MAX_CLEAR (226) bytes.  The one zero byte that
// the repository stores for an empty password deciphers to the empty text.
#ifndef QUIBUTILITY_H
#define QUIBUTILITY_H

#include <windows.h>
#include "lythstring.h"

enum {
    QUIB_CIPHER_BUFFER_BYTES = 256,     // the buffer EncryptString writes into
    QUIB_CIPHER_OVERHEAD = 30,          // version, nonce, tag and terminator
    QUIB_CIPHER_MAX_CLEAR = QUIB_CIPHER_BUFFER_BYTES - QUIB_CIPHER_OVERHEAD
};

// A cipher handle: the key made from one key text.  A plain value that
// needs no release; copies are equal handles.
struct QuibCipherHandle {
    BYTE key[32];
    BOOL valid;         // FALSE when the key could not be made
};

class QuibUtility {
public:
    // Loads the language resource library pszBaseName ("qelr").  TRUE with
    // *phInstance the loaded module (the caller frees it with FreeLibrary);
    // FALSE with *phInstance null when it cannot be loaded.
    static BOOL LoadResourceDll(const char* pszBaseName, HINSTANCE* phInstance);

    // The installation home directory without a trailing backslash (callers
    // append paths that begin with one).
    static LythString GetArduneHome();

    // Opens hRoot\pszKeyPath with samDesired.  0 with *phKey open (the
    // caller closes it with RegCloseKey); otherwise the Win32 error and
    // *phKey null.  dwOptions is reserved: callers pass 0.
    static LONG OpenRegistryStr(HKEY hRoot, const char* pszKeyPath, REGSAM samDesired, HKEY* phKey,
                                DWORD dwOptions);

    // Makes the cipher handle of pszKeyText (null reads as empty), stores it
    // in *phCipher when given and answers it.
    static QuibCipherHandle InitializeEncryption(QuibCipherHandle* phCipher, const char* pszKeyText);

    // Enciphers pszClear (null reads as empty) into the caller's buffer
    // *ppData, which must hold QUIB_CIPHER_BUFFER_BYTES bytes.  TRUE with
    // *pcbData the number of bytes written; FALSE, writing nothing, when the
    // clear text is longer than QUIB_CIPHER_MAX_CLEAR, the buffer or the
    // handle is missing, or the cipher fails.
    static BOOL EncryptString(const QuibCipherHandle& hCipher, const char* pszClear, BYTE** ppData,
                              DWORD* pcbData);

    // Deciphers cbData bytes at pData into strClear.  TRUE with the clear
    // text when the bytes were enciphered with the same key text (or are the
    // one zero byte of an empty password: the empty text); FALSE with
    // strClear empty for any other bytes, among them bytes enciphered with
    // another key text.
    static BOOL DecryptString(const QuibCipherHandle& hCipher, const BYTE* pData, DWORD cbData,
                              LythString& strClear);
};

class QuibCoreUtility {
public:
    // Start-up code builds one with the set of services it wants (65535 for
    // all) and destroys it again; every service here makes itself ready on
    // first use, so neither has an effect.
    explicit QuibCoreUtility(int nServices = 0);
    ~QuibCoreUtility();

    // The full path of the language file pszBaseName, pszExtension of the
    // current language (see the file comment); the file may not exist.
    static LythString GetLanguageFile(const char* pszBaseName, const char* pszExtension);

    // The current language symbol; "US" for US English.
    static LythString GetLanguageSymbol();

    // The workstation's language setting as a text.
    static LythString GetNLSLang();
};

#endif
