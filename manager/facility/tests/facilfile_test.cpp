// A file read into the model through the library and written back from
// the model: what the user did not change comes back byte for byte.
#include "facilfixture.h"

#include "fdfsample.h"

namespace {

class FacilFile : public FacilEditor {
protected:
    void SetUp() override
    {
        FacilEditor::SetUp();
        char szTemp[MAX_PATH];
        GetTempPathA(sizeof szTemp, szTemp);
        m_dir = std::string(szTemp) + "facil_test_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_dir.c_str(), NULL);
    }
    void TearDown() override
    {
        for (const char* name : {"\\in.fdf", "\\out.fdf"})
            DeleteFileA((m_dir + name).c_str());
        RemoveDirectoryA(m_dir.c_str());
        FacilEditor::TearDown();
    }
    std::string m_dir;
};

TEST_F(FacilFile, ASetsBlocksRecordsAndFlagsZeroComeBackUnchanged)
{
    // The sample's set "LOOPS" lists events 3 and 7 and keeps a word for
    // number 200, which no event has; its item 5 has flags 0.
    FdfSample sample;
    sample.path = m_dir + "\\in.fdf";
    sample.Build();
    ASSERT_EQ(nullptr, WriteFdfFile(&sample.request));

    // Loading, as the sheet does for the defining file.
    GetFacilItemList()->CreateStandardItems();
    FdfFileRequest in{};
    in.pszPath = sample.path.c_str();
    ASSERT_EQ(0, ReadFdfFile(&in));
    FacilEventSet* pSet = new FacilEventSet(FacilGetField(in.pFacility->szEventSetName), sample.path.c_str());
    AddFacilEventSet(pSet);
    CreateEventsFromFile(in.ppEvents);
    GetFacilItemList()->AddItemsFromFile(in.ppItems, &pSet->GetPath());
    pSet->SetBodyBlock(*in.pBody);
    pSet->SetHeaderBlock(*in.pHeader);
    FreeFdfRecord(&in);
    EXPECT_EQ((std::vector<int>{3, 7}), Numbers(pSet->GetEventList()));

    // Writing, as the sheet does for a set other than "ALL".
    FdfFacilityRecord facility = sample.facility;
    FdfItemRecord** ppItems = GetFacilItemList()->BuildRecordArray();
    FdfEventEntry** ppEntries = BuildEventEntries();
    std::string outPath = m_dir + "\\out.fdf";
    FdfFileRequest out{};
    out.pFacility = &facility;
    out.pszPath = outPath.c_str();
    out.pHeader = &pSet->GetHeaderBlock();
    out.pBody = &pSet->GetBodyBlock();
    out.nItemCount = GetFacilItemList()->GetCount();
    out.nEventCount = pSet->GetEventList().GetCount();
    out.ppItems = ppItems;
    out.ppEvents = ppEntries;
    EXPECT_EQ(nullptr, WriteFdfFile(&out));
    delete[] ppItems;
    FreeEventEntries(ppEntries);

    FdfFileRequest back{};
    back.pszPath = outPath.c_str();
    ASSERT_EQ(0, ReadFdfFile(&back));
    EXPECT_EQ(0, memcmp(&sample.header, back.pHeader, sizeof sample.header));
    EXPECT_EQ(0, memcmp(&sample.body, back.pBody, sizeof sample.body));
    // Own items first, in file order, records whole (reserved bytes too).
    EXPECT_EQ(0, memcmp(&sample.items[0], back.ppItems[0], sizeof(FdfItemRecord)));
    EXPECT_EQ(0, back.ppItems[0]->nFlags);
    EXPECT_EQ(0, memcmp(&sample.items[1], back.ppItems[1], sizeof(FdfItemRecord)));
    EXPECT_EQ(129, back.ppItems[2]->nNumber);
    for (size_t i = 0; i < sample.events.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, back.ppEvents[i]);
        EXPECT_EQ(0, memcmp(&sample.events[i].record, back.ppEvents[i]->pEvent, sizeof(FdfEventRecord)));
        for (size_t j = 0; j < sample.events[i].start.size(); ++j)
            EXPECT_EQ(0, memcmp(&sample.events[i].start[j], back.ppEvents[i]->ppStartRefs[j],
                                sizeof(FdfItemRefRecord)));
    }
    FreeFdfRecord(&back);
}

}  // namespace
