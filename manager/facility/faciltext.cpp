// The facility definition editor's string table and display texts.
#include "faciltext.h"

#include "qelrestext.h"

namespace {

const FacilTextRow TEXTS[] = {
    {512, "UCPU"},
    {513, "SCPU"},
    {514, "INPUT_IO"},
    {515, "OUTPUT_IO"},
    {516, "PAGEFAULTS"},
    {517, "PAGEFAULT_IO"},
    {518, "MAXRS_SIZE"},
    {519, "CROSS_FAC_1"},
    {520, "CROSS_FAC_2"},
    {521, "CROSS_FAC_3"},
    {522, "CROSS_FAC_4"},
    {523, "CROSS_FAC_5"},
    {524, "CROSS_FAC_6"},
    {525, "CROSS_FAC_7"},
    {526, "CROSS_FAC_8"},
    {527, "CROSS_FAC_9"},
    {528, "CROSS_FAC_10"},
    {529, "CROSS_FAC_11"},
    {530, "CROSS_FAC_12"},
    {531, "CROSS_FAC_13"},
    {532, "CROSS_FAC_14"},
    {IDS_FACIL_ALL_SET, "ALL"},
    {IDS_FACIL_DIFF_TYPE, "\n%s contains item type %i"},
    {IDS_FACIL_DIFF_USAGE, "\n%s contains item usage %i"},
    {IDS_FACIL_DIFF_NAME, "\n%s contains item name %s"},
    {IDS_FACIL_DIFF_HEADER, "\n%s contains item header %s"},
    {IDS_FACIL_DIFF_WIDTH, "\n%s contains item width %i"},
    {IDS_FACIL_DIFF_SIZE, "\n%s contains item size %i"},
    {IDS_FACIL_DIFF_FLAGS, "\n%s contains item characteristics %i"},
    {IDS_FACIL_DIFF_COMMENT, "\n%s contains item comment %s"},
    {IDS_FACIL_DIFF_INTRO, "The following item differences were found for item %i:\n"},
    {IDS_FACIL_DIFF_DEFAULT, "\nDefaulting to item defined in %s"},
    {IDS_FACIL_ITEM_DISPLAY, "<%3i> %s"},
    {IDS_FACIL_EVENT_DISPLAY, "<%3i> %s"},
    {IDS_FACIL_ALL_SET_PATH, "all.fdf"},
    {IDS_FACIL_BUILT_IN, "the built-in definition"},
};

}  // namespace

const FacilTextRow* FacilTextTable(size_t& nRows)
{
    nRows = sizeof TEXTS / sizeof TEXTS[0];
    return TEXTS;
}

LythString FacilText(UINT nID)
{
    for (const FacilTextRow& row : TEXTS)
        if (row.nID == nID)
            return QELResText(nID, row.pszText);
    return LythString();
}

LythString FacilDisplayText(UINT nFormatID, int nNumber, const LythString& strName)
{
    LythString str;
    str.Format(FacilText(nFormatID).GetString(), nNumber, strName.GetString());
    return str;
}
