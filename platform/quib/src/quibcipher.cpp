// The cipher of stored format passwords: AES-256-GCM through Win32 BCrypt,
// keyed by the SHA-256 digest of a fixed label and the key text.  The form
// of the enciphered bytes and what the cipher guards against are described
// in quibutility.h.
#include "quibutility.h"

#include <bcrypt.h>
#include <string.h>
#include <string>

namespace {

const BYTE kFormVersion = 1;
const ULONG kNonceBytes = 12;
const ULONG kTagBytes = 16;
const ULONG kHeaderBytes = 1 + kNonceBytes + kTagBytes;
// The clear text is enciphered with its terminating zero: Wine's GCM does
// not check the tag of an empty text, and a wrong key must never pass.
static_assert(kHeaderBytes + 1 == QUIB_CIPHER_OVERHEAD, "header and terminator are the overhead");

// Keeps key derivation of this library apart from any other use of a
// digest of the same user name.
const char kKeyLabel[] = "Ardune format password key 1";

bool Ok(NTSTATUS status)
{
    return status >= 0;
}

// The authenticated-mode block; Wine's headers lack the initialising macro.
BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO AuthInfo(BYTE* nonce, BYTE* tag, BYTE* header)
{
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.dwInfoVersion = 1;
    info.pbNonce = nonce;
    info.cbNonce = kNonceBytes;
    info.pbTag = tag;
    info.cbTag = kTagBytes;
    info.pbAuthData = header;   // the version byte is authenticated with the text
    info.cbAuthData = 1;
    return info;
}

// An AES-GCM key object for one operation; closes what it opened.
class GcmKey {
public:
    explicit GcmKey(const QuibCipherHandle& h)
    {
        if (!h.valid)
            return;
        if (!Ok(BCryptOpenAlgorithmProvider(&m_alg, BCRYPT_AES_ALGORITHM, nullptr, 0)))
            return;
        if (!Ok(BCryptSetProperty(m_alg, BCRYPT_CHAINING_MODE, (PUCHAR)BCRYPT_CHAIN_MODE_GCM,
                                  sizeof(BCRYPT_CHAIN_MODE_GCM), 0)))
            return;
        BCryptGenerateSymmetricKey(m_alg, &m_key, nullptr, 0, (PUCHAR)h.key, sizeof h.key, 0);
    }
    ~GcmKey()
    {
        if (m_key)
            BCryptDestroyKey(m_key);
        if (m_alg)
            BCryptCloseAlgorithmProvider(m_alg, 0);
    }
    GcmKey(const GcmKey&) = delete;
    GcmKey& operator=(const GcmKey&) = delete;
    BCRYPT_KEY_HANDLE Get() const { return m_key; }

private:
    BCRYPT_ALG_HANDLE m_alg = nullptr;
    BCRYPT_KEY_HANDLE m_key = nullptr;
};

} // namespace

QuibCipherHandle QuibUtility::InitializeEncryption(QuibCipherHandle* phCipher, const char* pszKeyText)
{
    QuibCipherHandle h;
    memset(&h, 0, sizeof h);
    std::string material(kKeyLabel, sizeof kKeyLabel);   // with its zero byte as separator
    if (pszKeyText)
        material += pszKeyText;
    BCRYPT_ALG_HANDLE sha = nullptr;
    if (Ok(BCryptOpenAlgorithmProvider(&sha, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
        h.valid = Ok(BCryptHash(sha, nullptr, 0, (PUCHAR)material.data(), (ULONG)material.size(), h.key,
                                sizeof h.key));
        BCryptCloseAlgorithmProvider(sha, 0);
    }
    if (!h.valid)
        memset(h.key, 0, sizeof h.key);
    if (phCipher)
        *phCipher = h;
    return h;
}

BOOL QuibUtility::EncryptString(const QuibCipherHandle& hCipher, const char* pszClear, BYTE** ppData,
                                DWORD* pcbData)
{
    if (!ppData || !*ppData || !pcbData)
        return FALSE;
    size_t n = pszClear ? strlen(pszClear) : 0;
    if (n > QUIB_CIPHER_MAX_CLEAR)
        return FALSE;
    GcmKey key(hCipher);
    if (!key.Get())
        return FALSE;

    BYTE out[QUIB_CIPHER_BUFFER_BYTES];
    out[0] = kFormVersion;
    BYTE* nonce = out + 1;
    BYTE* tag = nonce + kNonceBytes;
    BYTE* body = tag + kTagBytes;
    if (!Ok(BCryptGenRandom(nullptr, nonce, kNonceBytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return FALSE;
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = AuthInfo(nonce, tag, out);
    char clear[QUIB_CIPHER_MAX_CLEAR + 1];
    memcpy(clear, pszClear ? pszClear : "", n);
    clear[n] = '\0';
    ULONG written = 0;
    bool ok = Ok(BCryptEncrypt(key.Get(), (PUCHAR)clear, (ULONG)n + 1, &info, nullptr, 0, body,
                               (ULONG)n + 1, &written, 0)) &&
              written == n + 1;
    SecureZeroMemory(clear, sizeof clear);
    if (!ok)
        return FALSE;
    DWORD total = QUIB_CIPHER_OVERHEAD + (DWORD)n;
    memcpy(*ppData, out, total);
    *pcbData = total;
    return TRUE;
}

BOOL QuibUtility::DecryptString(const QuibCipherHandle& hCipher, const BYTE* pData, DWORD cbData,
                                LythString& strClear)
{
    strClear.Empty();
    if (!pData)
        return FALSE;
    // The repository's form of an empty password.
    if (cbData == 1 && pData[0] == 0)
        return TRUE;
    if (cbData < QUIB_CIPHER_OVERHEAD || cbData > QUIB_CIPHER_BUFFER_BYTES || pData[0] != kFormVersion)
        return FALSE;
    GcmKey key(hCipher);
    if (!key.Get())
        return FALSE;

    BYTE in[QUIB_CIPHER_BUFFER_BYTES];
    memcpy(in, pData, cbData);
    ULONG n = cbData - kHeaderBytes;
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = AuthInfo(in + 1, in + 1 + kNonceBytes, in);
    char clear[QUIB_CIPHER_BUFFER_BYTES];
    ULONG got = 0;
    // A wrong key text fails the tag check here: no clear text comes out.
    bool ok = Ok(BCryptDecrypt(key.Get(), in + kHeaderBytes, n, &info, nullptr, 0, (PUCHAR)clear, n,
                               &got, 0)) &&
              got == n;
    // The text ends with the one zero byte it was enciphered with.
    if (ok && clear[n - 1] == '\0' && strlen(clear) == n - 1)
        strClear = clear;
    else
        ok = false;
    SecureZeroMemory(clear, sizeof clear);
    return ok ? TRUE : FALSE;
}
