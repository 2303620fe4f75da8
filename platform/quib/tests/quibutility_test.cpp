// The utility library's lookups: the resource library beside the program,
// language symbol and file, language setting, installation home and the
// registry helper, each with its settings present, missing and malformed.
#include "qelgtest.h"
#include "fxcore.h"
#include "quibutility.h"
#include "quibtestreg.h"
#include "lythprint.h"

#include <string>

namespace {

// Works out the program's directory apart from the library, as the expected value: "C:\t\a.exe"
// gives "C:\t", without a trailing backslash.
std::string ProgramDir()
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string dir(exe);
    return dir.substr(0, dir.find_last_of('\\'));
}

TEST(QuibResourceDll, LoadsTheLanguageLibraryBesideTheProgram)
{
    HINSTANCE h = nullptr;
    ASSERT_TRUE(QuibUtility::LoadResourceDll("qelr", &h));
    ASSERT_NE(nullptr, h);
    char caption[128] = {};
    EXPECT_GT(LoadStringA(h, 165, caption, sizeof caption), 0);
    EXPECT_STREQ("Ardune Trace Manager Version 1.5.5", caption);
    FreeLibrary(h);
}

// The program's start: the language library becomes the resource source of
// the whole program, so LythString's strings come from it.
TEST(QuibResourceDll, LoadedLibraryServesAsTheProgramsResourceSource)
{
    // The resource handle is shared by the whole program, so it is kept here and put back before
    // the library is freed; otherwise later string lookups would use an unloaded module.
    HINSTANCE previous = AfxGetResourceHandle();
    HINSTANCE h = nullptr;
    ASSERT_TRUE(QuibUtility::LoadResourceDll("qelr", &h));
    AfxSetResourceHandle(h);
    LythString caption;
    EXPECT_TRUE(caption.LoadString(165));
    EXPECT_EQ("Ardune Trace Manager Version 1.5.5", caption);
    AfxSetResourceHandle(previous);
    // A failed LoadString must leave the text as it was, which an empty string could not show.
    LythString again("unchanged");
    EXPECT_FALSE(again.LoadString(165)) << "the test program itself holds no such string";
    EXPECT_EQ("unchanged", again);
    FreeLibrary(h);
}

TEST(QuibResourceDll, RefusesMissingLibrariesAndAnythingButABaseName)
{
    // The empty name fails the first check, and those with a slash, backslash or colon fail the
    // base name check; only "qelr-missing" gets as far as LoadLibraryA.
    const char* names[] = {"qelr-missing", "", "..\\bin\\qelr", "bin/qelr", "Z:qelr",
                           "C:\\windows\\system32\\kernel32"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // A handle that is not null shows that a refusal clears the output.
        HINSTANCE h = (HINSTANCE)1;
        EXPECT_FALSE(QuibUtility::LoadResourceDll(name, &h));
        EXPECT_EQ(nullptr, h);
    }
    HINSTANCE h = (HINSTANCE)1;
    EXPECT_FALSE(QuibUtility::LoadResourceDll(nullptr, &h));
    EXPECT_EQ(nullptr, h);
    EXPECT_FALSE(QuibUtility::LoadResourceDll("qelr", nullptr));
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty machine
// key and leaves no settings to the next.
class QuibSettings : public ::testing::Test {
protected:
    ScratchMachineKey m_machine;
};

TEST_F(QuibSettings, LanguageSymbolAndLanguageFileFollowTheSetting)
{
    // A null setting deletes the value, while "" stores an empty one; ReadSetting reports false
    // for both, which leads to "US".
    const struct { const char* id; const char* setting; const char* symbol; } cases[] = {
        {"missing-is-us", nullptr, "US"},
        {"empty-is-us", "", "US"},
        {"us", "US", "US"},
        {"german", "DE", "DE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.setting)
            m_machine.SetSetting("ARDUNE_LANGUAGE", c.setting);
        else
            m_machine.DeleteSetting("ARDUNE_LANGUAGE");
        EXPECT_EQ(c.symbol, QuibCoreUtility::GetLanguageSymbol());
        // The symbol follows the base name directly: "qelh" with "DE" gives "qelhDE.hlp".
        std::string expected = ProgramDir() + "\\qelh" + c.symbol + ".hlp";
        EXPECT_EQ(expected, QuibCoreUtility::GetLanguageFile("qelh", "hlp").GetString());
    }
    // This replaces the "DE" left by the last case, so "US" can only come from the refusal of a
    // value that is not REG_SZ.
    m_machine.SetDwordSetting("ARDUNE_LANGUAGE", 7);
    EXPECT_EQ("US", QuibCoreUtility::GetLanguageSymbol()) << "a value of another type counts as missing";
}

TEST_F(QuibSettings, InstallationHomeHasNoTrailingBackslashAndFallsBackToTheProgram)
{
    // A null home stands for the program's directory. The lone backslash is stripped to nothing,
    // and GetArduneHome tests for an empty string after stripping, so it falls back as well.
    const struct { const char* id; const char* setting; const char* home; } cases[] = {
        {"missing", nullptr, nullptr},
        {"empty", "", nullptr},
        {"plain", "C:\\Ardune", "C:\\Ardune"},
        {"trailing-backslash", "C:\\Ardune\\", "C:\\Ardune"},
        {"several-trailing", "C:\\Ardune\\\\/", "C:\\Ardune"},
        {"only-backslash", "\\", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.setting)
            m_machine.SetSetting("ARDUNE_HOME", c.setting);
        else
            m_machine.DeleteSetting("ARDUNE_HOME");
        std::string expected = c.home ? c.home : ProgramDir();
        EXPECT_EQ(expected, QuibUtility::GetArduneHome().GetString());
    }
}

TEST_F(QuibSettings, LanguageSettingIsHandedOnUnchangedOrTakenFromTheLocale)
{
    // The odd tail " x" shows that the setting is neither parsed nor trimmed.
    m_machine.SetSetting("ARDUNE_NLS_LANG", "German_Germany.1252 x");
    EXPECT_EQ("German_Germany.1252 x", QuibCoreUtility::GetNLSLang());

    m_machine.DeleteSetting("ARDUNE_NLS_LANG");
    LythString fromLocale = QuibCoreUtility::GetNLSLang();
    // Language and country depend on the user's locale, so only the form is checked: some text
    // before the underscore, and the ANSI code page at the end, such as ".1252".
    std::string expectedTail = "." + std::to_string(GetACP());
    std::string got = fromLocale.GetString();
    EXPECT_GT(fromLocale.Find('_'), 0) << got;
    // Stops the test here, since the unsigned subtraction below would wrap around for a shorter
    // text and substr would throw.
    ASSERT_GT(got.size(), expectedTail.size());
    EXPECT_EQ(expectedTail, got.substr(got.size() - expectedTail.size())) << got;
}

TEST_F(QuibSettings, OpenRegistryStrOpensExistingKeysOnly)
{
    // Also creates the SOFTWARE\Ardune key itself, which a fresh scratch key lacks and
    // OpenRegistryStr does not create.
    m_machine.SetSetting("ARDUNE_LANGUAGE", "US");
    HKEY k = nullptr;
    ASSERT_EQ(0, QuibUtility::OpenRegistryStr(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ardune", KEY_READ, &k, 0));
    ASSERT_NE(nullptr, k);
    char buf[8] = {};
    DWORD cb = sizeof buf;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(k, "ARDUNE_LANGUAGE", nullptr, nullptr, (BYTE*)buf, &cb));
    EXPECT_STREQ("US", buf);
    RegCloseKey(k);

    // Starting from a value that is not null shows that a failed open resets the handle, so a
    // caller cannot go on with an old one.
    k = (HKEY)1;
    EXPECT_NE(0, QuibUtility::OpenRegistryStr(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ardune\\Missing", KEY_READ, &k, 0));
    EXPECT_EQ(nullptr, k);
}

} // namespace
