// QELPassword: the stored form of format passwords.  The clear password is
// never written: it is enciphered by the utility library with the user name
// it belongs to as the key text, and an empty password is stored as one zero
// byte.  Used by the collection and format run records and the registry
// settings.
#ifndef QELPASSWORD_H
#define QELPASSWORD_H

#include "lythstring.h"
#include "pimoresult.h"

#include <windows.h>

namespace QELPassword {

enum { STORED_CAPACITY = 256 };     // bytes of a stored password, at most

// Enciphers strClear with the key text strUser into pData (capacity
// STORED_CAPACITY) and sets nLength.  An empty password gives one zero byte.
// Fails (cause 1, nLength 0) when the library cannot encipher it, such as a
// password too long for the stored form.
PimoResult Encipher(const LythString& strUser, const LythString& strClear, BYTE* pData, int& nLength);

// The clear text of nLength stored bytes enciphered with strUser; the
// library's answer, whatever it is, for bytes it cannot decipher.
LythString Decipher(const LythString& strUser, const BYTE* pData, int nLength);

}  // namespace QELPassword

#endif
