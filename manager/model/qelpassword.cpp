// QELPassword: enciphering of stored format passwords.
#include "qelpassword.h"

#include "quibutility.h"

#include <cstring>

namespace QELPassword {

PimoResult Encipher(const LythString& strUser, const LythString& strClear, BYTE* pData, int& nLength)
{
    static_assert((int)STORED_CAPACITY == (int)QUIB_CIPHER_BUFFER_BYTES, "the stored form fits the cipher's buffer");
    // Cleared before anything can fail and raised again only after success, so a failed call never
    // leaves an earlier length behind.
    nLength = 0;
    if (strClear.IsEmpty()) {
        pData[0] = 0;
        nLength = 1;
        return PimoResult();
    }
    QuibCipherHandle hCipher;
    QuibUtility::InitializeEncryption(&hCipher, strUser.GetString());
    DWORD cbData = 0;
    BYTE* pOut = pData;
    BOOL bDone = QuibUtility::EncryptString(hCipher, strClear.GetString(), &pOut, &cbData);
    // The cipher state is wiped before bDone is looked at, so the success and failure paths both
    // leave none on the stack.
    SecureZeroMemory(&hCipher, sizeof(hCipher));
    PimoResult result;
    if (!bDone) {
        result.SetFailure("The format password cannot be enciphered.", 1, 0);
        return result;
    }
    nLength = (int)cbData;
    return result;
}

LythString Decipher(const LythString& strUser, const BYTE* pData, int nLength)
{
    LythString strClear;
    // Nothing stored reads as an empty password. The test also keeps a negative length from the
    // cast below, where -1 would become 4294967295.
    if (nLength <= 0)
        return strClear;
    QuibCipherHandle hCipher;
    QuibUtility::InitializeEncryption(&hCipher, strUser.GetString());
    QuibUtility::DecryptString(hCipher, pData, (DWORD)nLength, strClear);
    SecureZeroMemory(&hCipher, sizeof(hCipher));
    return strClear;
}

}  // namespace QELPassword
