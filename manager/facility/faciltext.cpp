// The facility definition editor's string table and display texts.
#include "faciltext.h"

#include "qelr_app_res.h"
#include "qelrestext.h"

namespace {

// Supplies the editor's texts by number, each row pairing an identifier with its fallback English
// text. FacilText finds the row and hands both to QELResText, and FacilDisplayText uses such a
// text as a format for a number and a name. Some rows are formats whose conversions must match the
// arguments given at the point of use, so a changed text has to keep their kind and order. Other
// rows carry %1 and %2 as placeholders instead.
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
    {IDS_FACIL_FILE_EXISTS, "The file %s exists and holds no set of this product read or saved here."},
    {IDS_FDF_WORK_DIR, "\\asonde80\\admin\\fdfwork"},
    {IDS_FACIL_ITEM_ADD_CAPTION, "Product Definition: Add Item"},
    {IDS_FACIL_ITEM_VIEW_CAPTION, "Product Definition: View Item"},
    {IDS_FACIL_ITEM_EDIT_CAPTION, "Product Definition: Edit Item"},
    {IDS_FACIL_ITEM_HDR_CAPTION, "Product Definition: Edit Report Header Item"},
    {IDS_FACIL_EXACT_LENGTH, "Exact Length:"},
    {IDS_FACIL_MAX_LENGTH, "Maximum Length:"},
    {IDS_FACIL_POINT_ADD_CAPTION, "Product Definition: Add Point Event"},
    {IDS_FACIL_POINT_EDIT_CAPTION, "Product Definition: Edit Point Event"},
    {IDS_FACIL_USER_ITEMS, "USER SPECIFIC ITEM(S)"},
    {IDS_FACIL_FDF_FILTER, "Product Def Files (*.fdf) | *.fdf |All Files (*.*) | *.* ||"},
    {IDS_FACIL_EVENT_ITEMS_LABEL, "Event Specific Items:"},
    {IDS_FACIL_SET_ITEMS_LABEL, "Event Set Specific Event Items:"},
    {IDS_FACIL_ITEMS_SUFFIX, " Specific Items:"},
    {IDS_FACIL_SET_ITEMS_SUFFIX, " Event Set Specific Items:"},
    {IDS_FACIL_SET_ADD_CAPTION, "Product Definition: Add Event Set"},
    {IDS_FACIL_SET_EDIT_CAPTION, "Product Definition: Edit Event Set"},
    {IDS_FACIL_ALL_ITEMS, "ALL ITEMS"},
    {IDS_FACIL_ALL_EVENTS, "ALL EVENTS"},
    {IDS_FACIL_DUR_ADD_CAPTION, "Product Definition: Add Duration Event"},
    {IDS_FACIL_DUR_EDIT_CAPTION, "Product Definition: Edit Duration Event"},
    {IDS_FACIL_SAVE_PRODUCT_AS, "Save Product '%1' Event Set '%2' As"},
    {IDS_FACIL_SAVE_SET_AS, "Save Event Set '%1' As"},
    {IDS_FACIL_TYPE_1, "Unsigned Byte"},
    {IDS_FACIL_TYPE_2, "Unsigned 2 Bytes"},
    {IDS_FACIL_TYPE_3, "Unsigned 4 Bytes"},
    {IDS_FACIL_TYPE_4, "Unsigned 8 Bytes"},
    {IDS_FACIL_TYPE_5, "Ascic"},
    {IDS_FACIL_TYPE_6, "Fixed Ascic"},
    {IDS_FACIL_TYPE_7, "Asciw"},
    {IDS_FACIL_TYPE_8, "Ascil"},
    {IDS_FACIL_FIELD_HEADER, "Column Header"},
    {IDS_FACIL_FIELD_NAME, "Name"},
    {IDS_FACIL_FIELD_REPORT_HEADER, "Report Header"},
    {IDS_FACIL_FIELD_PATH, "Path"},
    {IDS_FACIL_FORMAT_DECIMAL, "Decimal"},
    {IDS_FACIL_FORMAT_HEX, "Hexidecimal"},
    {IDS_FACIL_FORMAT_OCTAL, "Octal"},
    {IDS_FACIL_FORMAT_TEXT, "Text"},
    {IDS_FACIL_FORMAT_FLOAT, "Float"},
};

}  // namespace

// The rows are constant data that lasts for the whole run, so the caller may keep the pointer and
// must not free it.
const FacilTextRow* FacilTextTable(size_t& nRows)
{
    // Computed from the array itself, so adding or removing a row needs no other change here.
    nRows = sizeof TEXTS / sizeof TEXTS[0];
    return TEXTS;
}

LythString FacilText(UINT nID)
{
    // A linear search in which the first match wins, so a second row with the same identifier
    // would never be reached.
    for (const FacilTextRow& row : TEXTS)
        if (row.nID == nID)
            return QELResText(nID, row.pszText);
    // A number without a row gives an empty text and is not looked up in the resources, so each
    // new string needs a row above.
    return LythString();
}

LythString FacilDisplayText(UINT nFormatID, int nNumber, const LythString& strName)
{
    LythString str;
    // The number is padded to three places, so 7 and "Open" give "<  7> Open" and 129 and "UCPU"
    // give "<129> UCPU". A longer number is not cut but widens the text. List boxes find entries
    // by this text, so showing and searching must both build it here.
    str.Format(FacilText(nFormatID).GetString(), nNumber, strName.GetString());
    return str;
}
