// Extension libraries: a library loaded at run time joins the program's
// resource search and class registry, and leaves them when it unloads.
#include "ext_testutil.h"

namespace {

class ExtDllTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_hLib != NULL)
            ::FreeLibrary(m_hLib);
    }
    HMODULE Load()
    {
        m_hLib = ::LoadLibraryA("fxext_testdll.dll");
        return m_hLib;
    }
    HMODULE m_hLib = NULL;
};

TEST_F(ExtDllTest, LibraryResourcesAreFoundThroughTheChain)
{
    HINSTANCE hProgram = ::GetModuleHandle(NULL);
    CString strText;
    EXPECT_FALSE(strText.LoadString(IDS_EXTDLL_TEXT));
    int nBefore = AfxGetExtensionModuleCount();

    HMODULE hLib = Load();
    ASSERT_TRUE(hLib != NULL);
    EXPECT_EQ(nBefore + 1, AfxGetExtensionModuleCount());
    EXPECT_EQ(hLib, AfxGetExtensionModule(nBefore));

    struct Case
    {
        const char* id;
        LPCTSTR lpszName;
        LPCTSTR lpszType;
        HINSTANCE hExpected;
    } cases[] = {
        { "library-string", MAKEINTRESOURCE((IDS_EXTDLL_TEXT >> 4) + 1), RT_STRING, hLib },
        { "library-dialog", MAKEINTRESOURCE(IDD_EXTDLL), RT_DIALOG, hLib },
        { "program-first", MAKEINTRESOURCE(IDD_PAGE_A), RT_DIALOG, hProgram },
        { "nowhere-gives-resource-handle", MAKEINTRESOURCE(6999), RT_DIALOG, AfxGetResourceHandle() },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.hExpected, AfxFindResourceHandle(c.lpszName, c.lpszType));
    }

    // The framework's own loaders search the chain.
    EXPECT_TRUE(strText.LoadString(IDS_EXTDLL_TEXT));
    EXPECT_STREQ("Text from the extension library", strText);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_EXTDLL));
    CString strCaption;
    dlg.GetWindowText(strCaption);
    EXPECT_STREQ("Extension Dialog", strCaption);
    dlg.DestroyWindow();

    // Its run-time classes join the program's.
    CRuntimeClass* pClass = CRuntimeClass::FromName("FxExtTestObject");
    ASSERT_TRUE(pClass != NULL);
    CObject* pObject = pClass->CreateObject();
    ASSERT_TRUE(pObject != NULL);
    EXPECT_TRUE(pObject->IsKindOf(pClass));
    delete pObject;

    // Unloaded, it leaves the chain and the registry.
    ::FreeLibrary(hLib);
    m_hLib = NULL;
    EXPECT_EQ(nBefore, AfxGetExtensionModuleCount());
    EXPECT_FALSE(strText.LoadString(IDS_EXTDLL_TEXT));
    EXPECT_TRUE(CRuntimeClass::FromName("FxExtTestObject") == NULL);
}

TEST_F(ExtDllTest, ResourceHandleComesFirst)
{
    HMODULE hLib = Load();
    ASSERT_TRUE(hLib != NULL);
    HINSTANCE hOld = AfxGetResourceHandle();
    AfxSetResourceHandle(hLib);
    EXPECT_EQ(hLib, AfxGetResourceHandle());
    // The library's copy of a dialog the program also has now wins.
    EXPECT_EQ(hLib, AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PAGE_A), RT_DIALOG));
    // The language library takes the program's place: what it lacks is
    // not taken from the program.
    EXPECT_EQ(hLib, AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PAGE_B), RT_DIALOG));
    AfxSetResourceHandle(hOld);
}

}  // namespace
