// The password cipher: round trips for several key texts and passwords, the
// size bound of the enciphered form, the refusal of wrong keys and damaged
// bytes, and the trip through a 256-byte registry buffer.
#include "qelgtest.h"
#include "quibutility.h"
#include "quibtestreg.h"
#include "lythprint.h"

#include <string>
#include <vector>

namespace {

// Enciphers into a fresh 256-byte buffer, as the callers do; empty on failure.
std::vector<BYTE> Encipher(const char* key, const char* clear)
{
    QuibCipherHandle h;
    QuibUtility::InitializeEncryption(&h, key);
    std::vector<BYTE> buf(QUIB_CIPHER_BUFFER_BYTES, 0xCC);
    // EncryptString does not allocate: it refuses a null *ppData and copies its result to where p
    // already points.
    BYTE* p = buf.data();
    DWORD n = 0;
    if (!QuibUtility::EncryptString(h, clear, &p, &n))
        return {};
    EXPECT_EQ(buf.data(), p) << "the bytes go into the caller's buffer";
    // Only the first n bytes are the enciphered form: 35 for "tapir", which is 30 bytes of
    // overhead and 5 letters.
    buf.resize(n);
    return buf;
}

// Takes the handle as the return value, while Encipher takes it through the out pointer, so a
// round trip also needs both ways to give the same key.
bool Decipher(const char* key, const std::vector<BYTE>& bytes, LythString& clear)
{
    QuibCipherHandle h = QuibUtility::InitializeEncryption(nullptr, key);
    return QuibUtility::DecryptString(h, bytes.data(), (DWORD)bytes.size(), clear) != FALSE;
}

TEST(QuibCipher, RoundTripsEveryPasswordUnderEveryKeyTextWithinTheBound)
{
    const std::string longest(QUIB_CIPHER_MAX_CLEAR, 'x');
    // An empty key text is valid too: the key is then the digest of the fixed label and its zero
    // byte alone.
    const char* keys[] = {"scowl", "", "FMT_USER", "user with blanks", "\xe9t\xe9", "a-user-name-much-longer-than-"
                          "any-password-that-it-keys-and-longer-still"};
    const char* passwords[] = {"", "tapir", "p@ss w%rd\\ \"quoted\" %s%n", "\xff\x80\x01", longest.c_str()};
    for (const char* key : keys) {
        for (const char* password : passwords) {
            SCOPED_TRACE(std::string("key '") + key + "' password of " + std::to_string(strlen(password)) +
                         " bytes");
            std::vector<BYTE> bytes = Encipher(key, password);
            ASSERT_FALSE(bytes.empty());
            EXPECT_EQ(QUIB_CIPHER_OVERHEAD + strlen(password), bytes.size());
            EXPECT_LE(bytes.size(), (size_t)QUIB_CIPHER_BUFFER_BYTES);
            // An empty password is left out because find of an empty string succeeds at position
            // 0.
            if (*password) {
                std::string raw(bytes.begin(), bytes.end());
                EXPECT_EQ(std::string::npos, raw.find(password)) << "the clear text shows in the bytes";
            }
            // The old text shows that DecryptString replaces the string even when the password is
            // empty.
            LythString clear("stale");
            ASSERT_TRUE(Decipher(key, bytes, clear));
            EXPECT_EQ(password, clear);
        }
    }
}

TEST(QuibCipher, SamePasswordEnciphersDifferentlyEachTime)
{
    // Each call draws a new random nonce, so equal text and key give different bytes. The nonce is
    // stored with them, which is why b can still be deciphered.
    std::vector<BYTE> a = Encipher("scowl", "tapir"), b = Encipher("scowl", "tapir");
    EXPECT_NE(a, b);
    LythString clear;
    EXPECT_TRUE(Decipher("scowl", b, clear));
    EXPECT_EQ("tapir", clear);
}

TEST(QuibCipher, AnotherKeyTextNeverYieldsTheClearText)
{
    std::vector<BYTE> bytes = Encipher("scowl", "tapir");
    // Near misses in case, spelling and a trailing blank, then no key text and the password
    // itself. Each gives another digest and so another AES key, and the tag check fails.
    const char* wrong[] = {"SCOWL", "scot", "scowl ", "", "tapir"};
    for (const char* key : wrong) {
        SCOPED_TRACE(key);
        LythString clear("stale");
        EXPECT_FALSE(Decipher(key, bytes, clear));
        EXPECT_TRUE(clear.IsEmpty());
    }
    std::vector<BYTE> empty = Encipher("scowl", "");
    LythString clear("stale");
    EXPECT_FALSE(Decipher("other", empty, clear)) << "even an empty password is bound to its key";
}

TEST(QuibCipher, DamagedOrForeignBytesAreRefused)
{
    const std::vector<BYTE> good = Encipher("scowl", "tapir");
    // The positions below rely on this layout: version at 0, nonce at 1 to 12, tag at 13 to 28,
    // body at 29 to 34 with five letters and the terminating zero.
    ASSERT_EQ(QUIB_CIPHER_OVERHEAD + 5u, good.size());
    struct Case { const char* id; std::vector<BYTE> bytes; };
    std::vector<Case> cases;
    // One position in each part. Flipping byte 0 turns version 1 into 0, which is refused before
    // deciphering; the other three get as far as the tag check.
    for (size_t at : {size_t(0), size_t(1), size_t(13), size_t(good.size() - 1)}) {
        Case c{"flipped-byte", good};
        c.bytes[at] ^= 0x01;
        cases.push_back(c);
    }
    // 34 bytes still pass the length check, so the tag has to catch the missing one.
    cases.push_back({"truncated-by-one", std::vector<BYTE>(good.begin(), good.end() - 1)});
    // 30 bytes is the valid size of an enciphered empty password, but here the body is only the
    // first byte of a longer one, so the tag does not match.
    cases.push_back({"header-only", std::vector<BYTE>(good.begin(), good.begin() + QUIB_CIPHER_OVERHEAD)});
    cases.push_back({"shorter-than-header", std::vector<BYTE>(good.begin(), good.begin() + 10)});
    // A single byte means an empty password only when it is zero; this one has the right version
    // but is too short.
    cases.push_back({"one-nonzero-byte", {0x01}});
    cases.push_back({"nothing", {}});
    // The filling gives a correct version byte, so it is the length check that refuses this,
    // before the bytes are copied into a fixed buffer.
    cases.push_back({"longer-than-a-column", std::vector<BYTE>(QUIB_CIPHER_BUFFER_BYTES + 1, 0x01)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        LythString clear("stale");
        EXPECT_FALSE(Decipher("scowl", c.bytes, clear));
        EXPECT_TRUE(clear.IsEmpty());
    }
}

TEST(QuibCipher, OneZeroByteIsTheStoredEmptyPassword)
{
    LythString clear("stale");
    // DecryptString accepts this form before it looks at the handle, so the key text plays no
    // part.
    EXPECT_TRUE(Decipher("scowl", {0x00}, clear));
    EXPECT_TRUE(clear.IsEmpty());
}

TEST(QuibCipher, RefusesWhatDoesNotFitAndLeavesTheBufferAlone)
{
    const std::string tooLong(QUIB_CIPHER_MAX_CLEAR + 1, 'x');
    QuibCipherHandle h = QuibUtility::InitializeEncryption(nullptr, "scowl");
    std::vector<BYTE> buf(QUIB_CIPHER_BUFFER_BYTES, 0xCC);
    BYTE* p = buf.data();
    // An arbitrary value that shows whether a refused call touches the length.
    DWORD n = 12345;
    EXPECT_FALSE(QuibUtility::EncryptString(h, tooLong.c_str(), &p, &n));
    EXPECT_EQ(12345u, n);
    EXPECT_EQ(std::vector<BYTE>(QUIB_CIPHER_BUFFER_BYTES, 0xCC), buf);

    BYTE* none = nullptr;
    EXPECT_FALSE(QuibUtility::EncryptString(h, "tapir", &none, &n));
    EXPECT_FALSE(QuibUtility::EncryptString(h, "tapir", nullptr, &n));
    EXPECT_FALSE(QuibUtility::EncryptString(h, "tapir", &p, nullptr));
}

TEST(QuibCipher, HandleIsAValueThatNamesItsKeyText)
{
    QuibCipherHandle out;
    QuibCipherHandle returned = QuibUtility::InitializeEncryption(&out, "scowl");
    EXPECT_TRUE(out.valid);
    EXPECT_EQ(0, memcmp(&out, &returned, sizeof out));
    // The derivation has no random part, so a password stored by one run can be deciphered by a
    // later one.
    QuibCipherHandle again = QuibUtility::InitializeEncryption(nullptr, "scowl");
    QuibCipherHandle other = QuibUtility::InitializeEncryption(nullptr, "Scowl");
    EXPECT_EQ(0, memcmp(out.key, again.key, sizeof out.key));
    EXPECT_NE(0, memcmp(out.key, other.key, sizeof out.key));
}

// The preferences keep the enciphered password as a REG_BINARY value and
// read it back into a 256-byte buffer.
TEST(QuibCipher, SurvivesTheRegistryBinaryValue)
{
    // Must come before the key is created: while it lives, HKEY_LOCAL_MACHINE leads to a scratch
    // key that its destructor deletes.
    ScratchMachineKey scratch;
    std::vector<BYTE> bytes = Encipher("fmtuser", "secret password");
    HKEY k = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CipherTrip", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &k, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(k, "PW", 0, REG_BINARY, bytes.data(), (DWORD)bytes.size()));
    std::vector<BYTE> back(QUIB_CIPHER_BUFFER_BYTES, 0);
    DWORD cb = (DWORD)back.size();
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(k, "PW", nullptr, nullptr, back.data(), &cb));
    RegCloseKey(k);
    // The unused tail has to go, because DecryptString takes the body length from the byte count
    // and extra zeros would fail the tag check.
    back.resize(cb);
    LythString clear;
    ASSERT_TRUE(Decipher("fmtuser", back, clear));
    EXPECT_EQ("secret password", clear);
}

} // namespace
