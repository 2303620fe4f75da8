// Controls and resources: bitmap buttons, image lists, list and tree
// controls, the rich edit control, menus and the file dialog.
#include "win_testutil.h"

#include <string>
#include <string.h>

namespace
{

// A hidden top-level window to put controls on.
class FxHost : public CWnd
{
public:
    FxHost()
    {
        CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL);
    }
    // Tests declare the host before their controls, so the control objects are destroyed first and
    // this window last.
    ~FxHost() override { DestroyWindow(); }
};

// The colour a button draws for an owner-draw state, read from a memory
// bitmap it draws into.
COLORREF DrawnColour(CWnd* pParent, CWnd* pButton, UINT itemState)
{
    CClientDC screen(pParent);
    CDC memDC;
    memDC.CreateCompatibleDC(&screen);
    CBitmap canvas;
    // The bitmap is made for the screen, not for memDC: a new memory context holds a monochrome
    // bitmap, and one compatible with it would lose the colours under test.
    canvas.CreateCompatibleBitmap(&screen, 8, 8);
    CBitmap* pOld = memDC.SelectObject(&canvas);
    // White is none of the expected colours, so a button that draws nothing shows up as a
    // mismatch.
    memDC.FillSolidRect(0, 0, 8, 8, RGB(255, 255, 255));

    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = (UINT)pButton->GetDlgCtrlID();
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = itemState;
    dis.hwndItem = pButton->m_hWnd;
    dis.hDC = memDC.m_hDC;
    SetRect(&dis.rcItem, 0, 0, 4, 4);
    // The parent reflects the owner-draw message to the button.
    pParent->SendMessage(WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
    COLORREF clr = memDC.GetPixel(1, 1);
    // A bitmap cannot be deleted while selected, and canvas goes before memDC, so the old one is
    // put back first.
    memDC.SelectObject(pOld);
    return clr;
}

} // namespace

TEST(BitmapButton, AutoLoadsTheFacesNamedByItsCaptionAndDrawsOnePerState)
{
    FxScriptDialog dlg(IDD_ROUTE);
    CBitmapButton button;
    std::vector<std::pair<UINT, COLORREF>> drawn;
    CSize size;
    dlg.m_script = [&](FxScriptDialog& d) {
        ASSERT_TRUE(button.AutoLoad(IDC_PICTURE, &d));
        CRect rect;
        button.GetWindowRect(&rect);
        size = rect.Size();
        // The order must match expected[] below, which is paired with these states by index. The
        // last state sets both flags and must give the green of the pressed face.
        for (UINT state : { 0u, (UINT)ODS_SELECTED, (UINT)ODS_FOCUS, (UINT)ODS_DISABLED,
                            (UINT)(ODS_SELECTED | ODS_FOCUS) })
            drawn.push_back({ state, DrawnColour(&d, &button, state) });
        d.EndDialog(IDOK);
    };
    ASSERT_EQ(IDOK, dlg.DoModal());
    // The button took the size of its up bitmap.
    EXPECT_EQ(CSize(4, 4), size);
    struct Expected
    {
        const char* id;
        COLORREF clr;
    } expected[] = {
        { "up", RGB(255, 0, 0) },
        { "down", RGB(0, 255, 0) },
        { "focused", RGB(0, 0, 255) },
        { "disabled", RGB(128, 128, 128) },
        { "down-wins-over-focus", RGB(0, 255, 0) },
    };
    ASSERT_EQ(5u, drawn.size());
    for (size_t i = 0; i < drawn.size(); i++)
    {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(expected[i].clr, drawn[i].second);
    }
}

TEST(ImageList, CutsABitmapResourceIntoImagesAndOutlivesTheListControl)
{
    FxHost host;
    CImageList images;
    // Images are 8 pixels wide, so the count is the bitmap's width divided by 8. The 15 is only
    // the growth step, and magenta marks the transparent pixels.
    ASSERT_TRUE(images.Create(IDB_STRIP, 8, 15, RGB(255, 0, 255)));
    EXPECT_EQ(3, images.GetImageCount());

    // A list control given the list must not destroy it: the image list
    // object owns it.
    {
        CListCtrl list;
        // The style does not name LVS_SHAREIMAGELISTS; the check after SetImageList expects it set
        // all the same. Without it the control would destroy the image list along with its window.
        ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), &host, 1));
        list.SetImageList(&images, LVSIL_SMALL);
        EXPECT_TRUE(list.GetStyle() & LVS_SHAREIMAGELISTS);
        EXPECT_EQ(images.m_hImageList, list.GetImageList(LVSIL_SMALL)->m_hImageList);
        list.DestroyWindow();
    }
    EXPECT_EQ(3, images.GetImageCount());
}

TEST(ListCtrl, KeepsRowsTextsAndDataOfAnyLength)
{
    FxHost host;
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), &host, 1));
    ASSERT_EQ(0, list.InsertColumn(0, "Name", LVCFMT_LEFT, 60));
    ASSERT_EQ(1, list.InsertColumn(1, "Value", LVCFMT_LEFT, 60, 1));
    EXPECT_EQ(60, list.GetColumnWidth(1));
    EXPECT_EQ(0, list.GetColumnWidth(2));

    // Longer than a 260-character buffer, so a getter that reads once into a fixed one of that
    // size would cut it.
    std::string longText(300, 'x');
    EXPECT_EQ(0, list.InsertItem(0, "first", 2));
    EXPECT_EQ(1, list.InsertItem(1, "second"));
    EXPECT_TRUE(list.SetItemText(0, 1, longText.c_str()));
    EXPECT_TRUE(list.SetItemData(1, (DWORD_PTR)0x1234));
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));

    EXPECT_STREQ(longText.c_str(), list.GetItemText(0, 1));
    EXPECT_STREQ("second", list.GetItemText(1, 0));
    EXPECT_EQ((DWORD_PTR)0x1234, list.GetItemData(1));
    // Starting from -1 puts row 0 into the search too; the first selected row is 1.
    EXPECT_EQ(1, list.GetNextItem(-1, LVNI_SELECTED));
    LVITEM item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = 0;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(2, item.iImage);
}

TEST(TreeCtrl, BuildsWalksAndAnswersItsItems)
{
    FxHost host;
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASLINES, CRect(0, 0, 200, 100), &host, 1));
    HTREEITEM hRoot = tree.InsertItem("root", 4, 4);
    HTREEITEM hA = tree.InsertItem("a", 0, 0, hRoot);
    // Added without a position, b goes after a, which the sibling checks below rely on.
    HTREEITEM hB = tree.InsertItem("b", hRoot);
    ASSERT_NE((HTREEITEM)NULL, hB);
    tree.SetItemData(hB, (DWORD_PTR)77);
    std::string longText(400, 'y');
    tree.SetItemText(hA, longText.c_str());

    EXPECT_EQ(hRoot, tree.GetRootItem());
    EXPECT_EQ(hA, tree.GetChildItem(hRoot));
    EXPECT_EQ(hB, tree.GetNextSiblingItem(hA));
    EXPECT_EQ(hRoot, tree.GetParentItem(hB));
    EXPECT_EQ((HTREEITEM)NULL, tree.GetNextSiblingItem(hB));
    EXPECT_STREQ(longText.c_str(), tree.GetItemText(hA));
    EXPECT_EQ((DWORD_PTR)77, tree.GetItemData(hB));
    int nImage = -1, nSelected = -1;
    ASSERT_TRUE(tree.GetItemImage(hRoot, nImage, nSelected));
    EXPECT_EQ(4, nImage);
    EXPECT_TRUE(tree.SelectItem(hB));
    EXPECT_EQ(hB, tree.GetSelectedItem());
    EXPECT_EQ(3u, tree.GetCount());
    // Item handles are not positions: hB stays valid and is now the first child.
    EXPECT_TRUE(tree.DeleteItem(hA));
    EXPECT_EQ(hB, tree.GetChildItem(hRoot));
}

TEST(RichEdit, AppendsRunsWithTheirOwnCharacterFormat)
{
    FxHost host;
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100), &host, 107));
    const struct
    {
        const char* text;
        BOOL bBold;
    } runs[] = { { "Head:\r\n", TRUE }, { "body", FALSE } };
    long nLength = 0;
    for (const auto& run : runs)
    {
        CHARFORMAT cf = {};
        edit.GetDefaultCharFormat(cf);
        // Only masked attributes are applied. With CFM_BOLD in the mask, effects of 0 turn bold
        // off for the body, which could otherwise take over the heading's bold. yHeight is in
        // twips, so 150 is 7.5 points.
        cf.dwMask = CFM_BOLD | CFM_FACE | CFM_SIZE;
        cf.dwEffects = run.bBold ? CFE_BOLD : 0;
        cf.yHeight = 150;
        lstrcpynA(cf.szFaceName, "MS Sans Serif", LF_FACESIZE);
        // An empty selection at the end: a format set there applies to the text inserted next, so
        // the order of select, format and insert matters.
        edit.SetSel(nLength, nLength);
        edit.SetSelectionCharFormat(cf);
        edit.ReplaceSel(run.text);
        long nStart, nEnd;
        // The end is read back rather than summed from string lengths, since a rich edit control
        // may count \r\n as one position.
        edit.GetSel(nStart, nEnd);
        nLength = nEnd;
    }
    edit.SetReadOnly(TRUE);
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);

    // The heading is bold, the body is not.
    edit.SetSel(0, 4);
    EXPECT_STREQ("Head", edit.GetSelText());
    CHARFORMAT cf = {};
    edit.GetSelectionCharFormat(cf);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    // Counted from the end, 4 being the length of "body", so it holds however the line break was
    // counted.
    long nBody = nLength - 4;
    edit.SetSel(nBody, nLength);
    EXPECT_STREQ("body", edit.GetSelText());
    edit.GetSelectionCharFormat(cf);
    EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
}

TEST(Menus, DeleteDestroysAPopupAndRemoveKeepsIt)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_TEST));
    CMenu* pFile = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(7u, pFile->GetMenuItemCount());
    EXPECT_EQ((UINT)ID_TEST_BETA, pFile->GetMenuItemID(1));
    // A separator answers 0 and an item that opens a popup answers -1, so neither can be taken for
    // a command.
    EXPECT_EQ(0u, pFile->GetMenuItemID(2));
    EXPECT_EQ((UINT)-1, pFile->GetMenuItemID(6));

    // Taken before the removal, as the menu no longer leads to it afterwards. RemoveMenu only
    // detaches the popup, so the test has to destroy it itself.
    HMENU hMore = ::GetSubMenu(pFile->m_hMenu, 6);
    EXPECT_TRUE(pFile->RemoveMenu(6, MF_BYPOSITION));
    EXPECT_TRUE(::IsMenu(hMore));
    EXPECT_TRUE(pFile->DeleteMenu(ID_TEST_GAMMA, MF_BYCOMMAND));
    EXPECT_FALSE(pFile->DeleteMenu(ID_TEST_GAMMA, MF_BYCOMMAND));
    EXPECT_EQ(5u, pFile->GetMenuItemCount());
    EXPECT_EQ((UINT)-1, pFile->EnableMenuItem(ID_TEST_GAMMA, MF_BYCOMMAND | MF_GRAYED));
    ::DestroyMenu(hMore);

    // A popup given back by a window's menu bar stays the window's.
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "menu owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL,
                             NULL));
    {
        CMenu bar;
        ASSERT_TRUE(bar.LoadMenu(IDM_TEST));
        EXPECT_TRUE(wnd.SetMenu(&bar));
    }
    EXPECT_TRUE(::IsMenu(::GetMenu(wnd.m_hWnd)));
    wnd.DestroyWindow();
}

namespace
{
// The file dialog as the system hands it back: its flags and result
// buffer set as GetOpenFileName leaves them.
class FxAnsweredFileDialog : public CFileDialog
{
public:
    FxAnsweredFileDialog(DWORD dwFlags, const std::string& result)
        : CFileDialog(TRUE, ".fdf", "*.fdf", dwFlags,
                      "Product Def Files (*.fdf) | *.fdf |All Files (*.*) | *.* ||")
    {
        // The result may contain NULs, so it is copied by length; strcpy would stop at the first.
        // The buffer must hold one more byte for the terminator.
        memcpy(m_ofn.lpstrFile, result.data(), result.size());
        m_ofn.lpstrFile[result.size()] = '\0';
    }
};

// The parts of a double-NUL-terminated list.
std::vector<std::string> SplitNulList(const char* p)
{
    std::vector<std::string> parts;
    // Each step jumps over a string and its NUL; an empty string ends the list. From a\0b\0\0 come
    // a and b, and a leading NUL gives an empty list.
    for (; *p != '\0'; p += strlen(p) + 1)
        parts.push_back(p);
    return parts;
}
} // namespace

TEST(FileDialog, WalksTheChosenFilesAsFullPaths)
{
    const DWORD multi = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    // Lengths are passed explicitly because the literals hold NULs. C:\w, b.fdf and a.fdf with
    // their NULs and the closing one make 5 + 6 + 6 + 1 = 18. The first string is the folder, and
    // the names follow in order.
    struct Case
    {
        const char* id;
        DWORD dwFlags;
        std::string result;   // the buffer the system fills
        std::vector<std::string> paths;
    } cases[] = {
        { "one-file", OFN_HIDEREADONLY, std::string("C:\\w\\a.fdf\0", 11), { "C:\\w\\a.fdf" } },
        { "one-of-multi", multi, std::string("C:\\w\\a.fdf\0\0", 12), { "C:\\w\\a.fdf" } },
        { "several-in-order", multi, std::string("C:\\w\0b.fdf\0a.fdf\0\0", 18),
          { "C:\\w\\b.fdf", "C:\\w\\a.fdf" } },
        // The root already ends with its backslash.
        { "several-in-root", multi, std::string("C:\\\0a.fdf\0b.fdf\0\0", 17), { "C:\\a.fdf", "C:\\b.fdf" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        FxAnsweredFileDialog dlg(c.dwFlags, c.result);
        std::vector<std::string> paths;
        for (POSITION pos = dlg.GetStartPosition(); pos != NULL;)
            paths.push_back((LPCSTR)dlg.GetNextPathName(pos));
        EXPECT_EQ(c.paths, paths);
    }
    // A large buffer for several files, the explorer layout the walk needs.
    FxAnsweredFileDialog dlg(multi, std::string("x", 1));
    EXPECT_GE(dlg.m_ofn.nMaxFile, 32768u);
    EXPECT_TRUE(dlg.m_ofn.Flags & OFN_EXPLORER);
}

TEST(FileDialog, HandsTheSystemACleanFilterAndExtension)
{
    // The bars become NULs: " *.fdf " is trimmed to "*.fdf", while the description keeps its
    // trailing blank.
    FxAnsweredFileDialog dlg(OFN_HIDEREADONLY, std::string());
    // Blanks around a pattern would make it match no file; the system adds
    // the extension's dot itself.
    std::vector<std::string> expected = { "Product Def Files (*.fdf) ", "*.fdf", "All Files (*.*) ", "*.*" };
    EXPECT_EQ(expected, SplitNulList(dlg.m_ofn.lpstrFilter));
    EXPECT_STREQ("fdf", dlg.m_ofn.lpstrDefExt);
}
