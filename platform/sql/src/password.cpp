// Password hashes (password.h): PBKDF2 with HMAC-SHA-256 from libcrypto.
#include "password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace qelsql {

namespace {

const char kScheme[] = "pbkdf2-sha256";
// Slow enough to make guessing from a copied file costly, quick enough for
// the short sessions the wizard opens.
const int kIterations = 20000;
const size_t kSaltBytes = 16;
const size_t kHashBytes = 32;

std::string Hex(const unsigned char* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

bool Unhex(const std::string& s, std::vector<unsigned char>* out)
{
    if (s.size() % 2) return false;
    out->clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        auto val = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int hi = val(s[i]), lo = val(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

bool Derive(const std::string& password, const std::vector<unsigned char>& salt, int iterations,
            unsigned char* out, size_t outLen)
{
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(outLen),
                             out) == 1;
}

// Checks that already succeeded in this process.  Every connection a
// thread opens checks its password again, and the derivation is slow on
// purpose; a success is remembered as the stored form it matched and a
// digest of the offered password under a key drawn at random for this
// process, never the password itself.  A different stored form (the
// password was changed) or a different password misses and is derived in
// full.
class VerifiedMemo {
public:
    bool Contains(const std::string& stored, const std::string& password)
    {
        std::string digest;
        if (!Digest(stored, password, &digest)) return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries.count(std::make_pair(stored, digest)) != 0;
    }

    void Add(const std::string& stored, const std::string& password)
    {
        std::string digest;
        if (!Digest(stored, password, &digest)) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        // A few users per process is the normal case; many more only cost
        // their derivation again.
        if (m_entries.size() >= kMaxEntries) m_entries.clear();
        m_entries.emplace(stored, digest);
    }

private:
    static const size_t kMaxEntries = 256;

    bool Digest(const std::string& stored, const std::string& password, std::string* out)
    {
        std::call_once(m_keyOnce, [this] { m_keyed = RAND_bytes(m_key, sizeof m_key) == 1; });
        if (!m_keyed) return false;
        // The stored form's length first, so no two pairs make one input.
        const std::string input = std::to_string(stored.size()) + ":" + stored + password;
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int macLen = 0;
        if (!HMAC(EVP_sha256(), m_key, sizeof m_key, reinterpret_cast<const unsigned char*>(input.data()),
                  input.size(), mac, &macLen))
            return false;
        out->assign(reinterpret_cast<const char*>(mac), macLen);
        return true;
    }

    std::once_flag m_keyOnce;
    bool m_keyed = false;
    unsigned char m_key[32] = {};
    std::mutex m_mutex;
    std::set<std::pair<std::string, std::string>> m_entries;
};

VerifiedMemo& Memo()
{
    static VerifiedMemo memo;
    return memo;
}

}  // namespace

std::string HashPassword(const std::string& password)
{
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return std::string();
    unsigned char hash[kHashBytes];
    if (!Derive(password, salt, kIterations, hash, sizeof hash)) return std::string();
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + Hex(salt.data(), salt.size()) + "$" +
           Hex(hash, sizeof hash);
}

bool VerifyPassword(const std::string& password, const std::string& stored)
{
    size_t a = stored.find('$');
    if (a == std::string::npos || stored.compare(0, a, kScheme) != 0) return false;
    size_t b = stored.find('$', a + 1);
    if (b == std::string::npos) return false;
    size_t c = stored.find('$', b + 1);
    if (c == std::string::npos) return false;
    int iterations = std::atoi(stored.substr(a + 1, b - a - 1).c_str());
    if (iterations < 1 || iterations > 10000000) return false;
    std::vector<unsigned char> salt, expected;
    if (!Unhex(stored.substr(b + 1, c - b - 1), &salt) || !Unhex(stored.substr(c + 1), &expected)) return false;
    if (salt.empty() || expected.size() != kHashBytes) return false;
    if (Memo().Contains(stored, password)) return true;
    unsigned char hash[kHashBytes];
    if (!Derive(password, salt, iterations, hash, sizeof hash)) return false;
    if (CRYPTO_memcmp(hash, expected.data(), kHashBytes) != 0) return false;
    Memo().Add(stored, password);
    return true;
}

}  // namespace qelsql
