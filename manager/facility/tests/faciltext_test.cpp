// The model's texts: the language library holds every one of them as the
// fallback table has it, and record fields are never overrun.
#include "facilfixture.h"

#include "facilitem.h"

namespace {

TEST(FacilTexts, LanguageLibraryHoldsEveryModelText)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string path(exe);
    path = path.substr(0, path.find_last_of('\\')) + "\\qelr.dll";
    HINSTANCE hLibrary = LoadLibraryA(path.c_str());
    ASSERT_NE(nullptr, hLibrary) << path;
    size_t nRows = 0;
    const FacilTextRow* pRows = FacilTextTable(nRows);
    // The standard item names, the model's texts, the sheet's, pages' and dialogs' texts.
    EXPECT_EQ(21u + 15u + 41u, nRows);
    for (size_t i = 0; i < nRows; ++i) {
        SCOPED_TRACE(pRows[i].nID);
        char sz[512] = "";
        EXPECT_GT(LoadStringA(hLibrary, pRows[i].nID, sz, sizeof sz), 0);
        EXPECT_STREQ(pRows[i].pszText, sz);
    }
    FreeLibrary(hLibrary);
}

TEST(FacilFields, SettersStopOneShortOfTheWidthAndGettersStayInsideTheField)
{
    const std::string longText(400, 'L');
    FacilEvent event;
    event.SetReportHeader("HDR");
    event.SetComment("after");
    event.SetName(longText.c_str());
    EXPECT_EQ(std::string(15, 'L'), event.GetName().GetString());
    EXPECT_EQ(std::string("HDR"), event.GetReportHeader().GetString());
    event.SetReportHeader(longText.c_str());
    EXPECT_EQ(std::string(15, 'L'), event.GetReportHeader().GetString());
    EXPECT_EQ(0, event.GetRecord().bReserved2[0]);
    event.SetComment(longText.c_str());
    EXPECT_EQ(std::string(255, 'L'), event.GetComment().GetString());
    EXPECT_EQ(0, event.GetRecord().bReserved3[0]);

    FacilItem item;
    item.SetColumnHeader("after");
    item.SetName(longText.c_str());
    EXPECT_EQ(std::string(15, 'L'), item.GetName().GetString());
    EXPECT_EQ(std::string("after"), item.GetColumnHeader().GetString());
    item.SetColumnWidth(77);
    item.SetColumnHeader(longText.c_str());
    EXPECT_EQ(77, item.GetColumnWidth());
    item.SetComment(longText.c_str());
    EXPECT_EQ(std::string(255, 'L'), item.GetComment().GetString());

    // A field without its zero byte (a record from elsewhere) reads as its
    // whole width and no further.
    FdfItemRecord r;
    memset(&r, 0, sizeof r);
    memset(r.szName, 'N', sizeof r.szName);
    strcpy(r.szColumnHeader, "TAIL");
    FacilItem raw(r, nullptr);
    EXPECT_EQ(std::string(16, 'N'), raw.GetName().GetString());
}

}  // namespace
