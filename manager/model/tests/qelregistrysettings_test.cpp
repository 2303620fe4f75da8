// Registry settings: round trips of the format defaults (the password only
// enciphered) and the window rectangle.  The values under the settings key
// are saved before each test and restored after it.
#include "qelgtest.h"

#include "qelbytebuffer.h"
#include "qelregistrysettings.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The values that are saved, cleared and restored around each test. A test that writes another
// value has to add it here, or the value stays behind in the user's registry.
const char* const VALUES[] = {"ADUQVX_TRACE_FMT_SERVICE", "ADUQVX_TRACE_FMT_USERNAME", "ADUQVX_TRACE_FMT_PASSWORD",
                              "ADUQVX_TRACE_FMT_COMMIT", "ADUQVX_TRACE_FMT_PARTIAL", "ADUQVX_TRACE_FRAME_RECT"};

class RegistrySettings : public ::testing::Test {
protected:
    // The tests work on the current user's real settings, so these are copied away first and then
    // cleared. Each test thus begins with all the listed values missing.
    void SetUp() override
    {
        HKEY hKey;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, Path(), 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
            for (const char* v : VALUES) {
                BYTE data[512];
                // cb is the buffer size going in and the length of the data coming out, so it has
                // to be set again for each value.
                DWORD cb = sizeof(data), type = 0;
                if (RegQueryValueExA(hKey, v, nullptr, &type, data, &cb) == ERROR_SUCCESS)
                    saved_[v] = {type, std::vector<BYTE>(data, data + cb)};
            }
            RegCloseKey(hKey);
        }
        ClearValues();
    }
    void TearDown() override
    {
        // Comes before the restore, because a value that did not exist before the test is not in
        // saved_ and would otherwise remain.
        ClearValues();
        HKEY hKey;
        // Creates the key if it is not there and opens it otherwise. With nothing saved the step
        // is left out, so no key is created needlessly.
        if (!saved_.empty() && RegCreateKeyExA(HKEY_CURRENT_USER, Path(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey,
                                               nullptr) == ERROR_SUCCESS) {
            for (auto& s : saved_)
                RegSetValueExA(hKey, s.first.c_str(), 0, s.second.first, s.second.second.data(),
                               (DWORD)s.second.second.size());
            RegCloseKey(hKey);
        }
    }
    static const char* Path()
    {
        // Static, so that the returned pointer stays valid after the function ends.
        static std::string path = QELRegistrySettings::GetKeyPath().GetString();
        return path.c_str();
    }
    // Deletes the values but not the key. Deleting a value that is missing just returns an error,
    // which is ignored here.
    void ClearValues()
    {
        HKEY hKey;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, Path(), 0, KEY_WRITE, &hKey) == ERROR_SUCCESS) {
            for (const char* v : VALUES)
                RegDeleteValueA(hKey, v);
            RegCloseKey(hKey);
        }
    }

    // Value name to registry type and raw bytes, so that a value goes back with the type it had.
    std::map<std::string, std::pair<DWORD, std::vector<BYTE>>> saved_;
    QELRegistrySettings settings_;
};

TEST_F(RegistrySettings, KeyPath)
{
    EXPECT_STREQ("SOFTWARE\\Ardune\\Trace\\1.5.5", Path());
}

TEST_F(RegistrySettings, FormatDefaultsRoundTripWithThePasswordEnciphered)
{
    LythString service("keep"), user("keep"), password, commit;
    // 7 is neither 0 nor 1, so the expected 1 shows that the load has set the default.
    int partial = 7;
    // With no values stored, service and user keep what the caller passed in, while commit and
    // partial get their defaults of 2500 and 1.
    settings_.LoadFormatDefaults(service, user, password, commit, partial);
    EXPECT_EQ("keep", std::string(service.GetString())) << "missing values leave the caller's";
    EXPECT_EQ("2500", std::string(commit.GetString()));
    EXPECT_EQ(1, partial);
    LythString stored;
    ASSERT_TRUE(settings_.ReadString("ADUQVX_TRACE_FMT_COMMIT", stored)) << "the default is written back";

    settings_.SaveFormatDefaults("onyx", "scowl", "tapir", "100", 0);
    QELByteBuffer raw;
    ASSERT_TRUE(settings_.ReadBinary("ADUQVX_TRACE_FMT_PASSWORD", raw));
    // Built with an explicit length, since enciphered bytes may contain a zero that would end a C
    // string early. The array from ReadBinary belongs to the caller and is freed once it has been
    // copied.
    std::string bytes((const char*)raw.GetData(), raw.GetLength());
    delete[] raw.GetData();
    EXPECT_EQ(std::string::npos, bytes.find("tapir")) << "never in clear";

    // An empty password means "not changed": the stored one is kept, and the load below deciphers
    // it back to the text of the first save.
    settings_.SaveFormatDefaults("onyx", "scowl", "", "100", 0);
    settings_.LoadFormatDefaults(service, user, password, commit, partial);
    EXPECT_EQ("onyx", std::string(service.GetString()));
    EXPECT_EQ("scowl", std::string(user.GetString()));
    EXPECT_EQ("tapir", std::string(password.GetString())) << "an empty save keeps the last password";
    EXPECT_EQ("100", std::string(commit.GetString()));
    EXPECT_EQ(0, partial);

    // Both texts give 0, so a text that is no number does not switch the setting on.
    for (const char* text : {"0", "yes"}) {
        settings_.WriteString("ADUQVX_TRACE_FMT_PARTIAL", text);
        settings_.LoadFormatDefaults(service, user, password, commit, partial);
        EXPECT_EQ(0, partial) << text;
    }
}

// A stored rectangle keeps its left and top, and is widened to at least 710 by 490.
// "100,100,300,200" is only 200 by 100, so it becomes right 100 + 710 = 810 and bottom 100 + 490 =
// 590. A right edge left of the left edge is treated likewise: 50 + 710 = 760. At 1000 by 800 the
// large one is unchanged.
TEST_F(RegistrySettings, FrameRectangleWithDefaultAndMinimum)
{
    struct Case {
        const char* id;
        const char* stored;     // null: missing
        RECT expected;
    } cases[] = {
        {"missing", nullptr, {0, 0, 710, 490}},
        {"small", "100,100,300,200", {100, 100, 810, 590}},
        {"negative", "50,60,10,20", {50, 60, 760, 550}},
        {"large", "1,2,1001,802", {1, 2, 1001, 802}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ClearValues();
        if (c.stored)
            settings_.WriteString("ADUQVX_TRACE_FRAME_RECT", c.stored);
        // No expected edge is 5, so an edge that RestoreFrameRect leaves unset is noticed.
        RECT rect = {5, 5, 5, 5};
        settings_.RestoreFrameRect(rect);
        EXPECT_EQ(c.expected.left, rect.left);
        EXPECT_EQ(c.expected.top, rect.top);
        EXPECT_EQ(c.expected.right, rect.right);
        EXPECT_EQ(c.expected.bottom, rect.bottom);
    }
    settings_.SaveFrameRect(10, 20, 900, 700);
    LythString text;
    ASSERT_TRUE(settings_.ReadString("ADUQVX_TRACE_FRAME_RECT", text));
    EXPECT_EQ("10,20,900,700", std::string(text.GetString()));
}

}  // namespace
