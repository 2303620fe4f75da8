// pith40 loaded as programs load it: by name beside the program, each
// entry by its ordinal.
#include "qelgtest.h"
#include "pith40.h"

namespace {

// Loads the library at run time and calls its entries through pointers cast to the header's
// function types. The holder frees the module when the test ends, so pointers taken from it are
// good only while it lives. The test registers a component, reads the name back, then tries the
// null arguments and the version.
struct Library {
    HMODULE h = LoadLibraryA("pith40.dll");
    ~Library() { if (h) FreeLibrary(h); }
    FARPROC At(int ordinal) const { return GetProcAddress(h, MAKEINTRESOURCEA(ordinal)); }
};

}  // namespace

TEST(Pith40, OrdinalsAnswerAsTheStartUpCodeExpects)
{
    Library lib;
    ASSERT_NE(nullptr, lib.h);
    auto hook = reinterpret_cast<PFN_PITH_CORE_HOOK>(lib.At(PITH_ORDINAL_CORE_HOOK));
    auto reg = reinterpret_cast<PFN_PITH_REGISTER_COMPONENT>(lib.At(PITH_ORDINAL_REGISTER_COMPONENT));
    auto ver = reinterpret_cast<PFN_PITH_GET_CORE_VERSION>(lib.At(PITH_ORDINAL_GET_CORE_VERSION));
    ASSERT_NE(nullptr, hook);
    ASSERT_NE(nullptr, reg);
    ASSERT_NE(nullptr, ver);
    // The entry exists, as the lookup by ordinal showed, but its name is not exported.
    EXPECT_EQ(nullptr, GetProcAddress(lib.h, "PithRegisterComponent"));   // ordinal only

    // The test helpers, by contrast, are found by name.
    auto lastName = reinterpret_cast<const char*(WINAPI*)(void)>(GetProcAddress(lib.h, "PithLastComponentName"));
    ASSERT_NE(nullptr, lastName);

    const char* name = "Ardune QuibUtility";
    // The fourth pair carries an entry point instead of a text, marked by its nonzero number.
    PithDescriptorTable table = {{{"lsf", 3}, {"", 0}, {"", 0}, {reinterpret_cast<const void*>(hook), 1},
                                  {"", 0}, {"", 0}, {"", 0}},
                                 0, 32768};
    EXPECT_EQ(0, reg(&name, &table));
    EXPECT_STREQ("Ardune QuibUtility", lastName());
    // Either null argument alone is enough for the answer 1.
    EXPECT_EQ(1, reg(nullptr, &table));
    EXPECT_EQ(1, reg(&name, nullptr));

    // The minor version starts at 9 so that the 0 written by the call can be told from an
    // untouched variable.
    DWORD major = 0, minor = 9;
    EXPECT_EQ(0, ver(&major, &minor));
    EXPECT_EQ(4u, major);
    EXPECT_EQ(0u, minor);
    EXPECT_EQ(0, ver(nullptr, nullptr));
    EXPECT_EQ(0, hook());
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
