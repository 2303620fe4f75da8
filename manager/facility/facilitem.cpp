// FacilItem and its difference report.
#include "facilitem.h"

#include "faciltext.h"
#include "qelapp.h"

// Wraps one fixed-size item record, reading and writing its text fields through bounded helpers,
// and compares it with another record of the same layout. The display text is built from number
// and name on first request and then kept. CompareWithRecord collects a pair of lines per
// differing field, shows them as one message and tells the caller by its result whether the two
// agree.
FacilItem::FacilItem() : m_nEventsUsing(0), m_pOriginPath(nullptr)
{
    memset(&m_record, 0, sizeof m_record);
    m_record.nKind = FDF_KIND_ITEM;
}

FacilItem::FacilItem(const FdfItemRecord& record, const LythString* pOriginPath)
    : m_record(record), m_nEventsUsing(0), m_pOriginPath(pOriginPath)
{
}

LythString FacilItem::GetName() const
{
    return FacilGetField(m_record.szName);
}

void FacilItem::SetName(const LythString& strName)
{
    // A name too long for the field is cut to fit, so GetName may return less than was passed in.
    FacilSetField(m_record.szName, strName.GetString());
}

LythString FacilItem::GetColumnHeader() const
{
    return FacilGetField(m_record.szColumnHeader);
}

void FacilItem::SetColumnHeader(const LythString& strHeader)
{
    FacilSetField(m_record.szColumnHeader, strHeader.GetString());
}

LythString FacilItem::GetComment() const
{
    return FacilGetField(m_record.szComment);
}

void FacilItem::SetComment(const LythString& strComment)
{
    FacilSetField(m_record.szComment, strComment.GetString());
}

const LythString& FacilItem::GetDisplayText()
{
    // An empty text means not built yet. SetName and SetNumber leave a built text as it is, so
    // call BuildDisplayText after them to bring it up to date.
    if (m_strDisplayText.IsEmpty())
        BuildDisplayText();
    return m_strDisplayText;
}

void FacilItem::BuildDisplayText()
{
    m_strDisplayText = FacilDisplayText(IDS_FACIL_ITEM_DISPLAY, GetNumber(), GetName());
}

int FacilItem::CompareWithRecord(const FdfItemRecord& record, const LythString& strFilePath) const
{
    // A standard item that no file defined has no origin: its line names
    // the built-in definition instead.
    LythString strOrigin = m_pOriginPath ? *m_pOriginPath : FacilText(IDS_FACIL_BUILT_IN);
    // Doubles as the result: if no comparison below adds a line, the records agree.
    LythString strLines;
    // Adds two lines for a differing number, the file's first. With file width 8 and item width
    // 10, the table's text gives "contains item width 8" for the file, then "contains item width
    // 10" for the origin.
    auto number = [&](UINT nID, int nFile, int nItem) {
        if (nFile == nItem)
            return;
        // The same format serves both lines and must take a text and then an integer, in that
        // order, because Format cannot check its arguments against it.
        LythString strFormat = FacilText(nID), str;
        str.Format(strFormat.GetString(), strFilePath.GetString(), nFile);
        strLines += str;
        str.Format(strFormat.GetString(), strOrigin.GetString(), nItem);
        strLines += str;
    };
    // The counterpart for text fields; its formats must take two texts.
    auto text = [&](UINT nID, const LythString& strFile, const LythString& strItem) {
        if (strFile == strItem)
            return;
        LythString strFormat = FacilText(nID), str;
        str.Format(strFormat.GetString(), strFilePath.GetString(), strFile.GetString());
        strLines += str;
        str.Format(strFormat.GetString(), strOrigin.GetString(), strItem.GetString());
        strLines += str;
    };
    number(IDS_FACIL_DIFF_TYPE, record.nDataType, GetDataType());
    number(IDS_FACIL_DIFF_USAGE, record.nUsage, GetUsage());
    text(IDS_FACIL_DIFF_NAME, FacilGetField(record.szName), GetName());
    text(IDS_FACIL_DIFF_HEADER, FacilGetField(record.szColumnHeader), GetColumnHeader());
    number(IDS_FACIL_DIFF_WIDTH, record.nColumnWidth, GetColumnWidth());
    number(IDS_FACIL_DIFF_SIZE, record.nLength, GetLength());
    number(IDS_FACIL_DIFF_FLAGS, record.nFlags, GetFlags());
    text(IDS_FACIL_DIFF_COMMENT, FacilGetField(record.szComment), GetComment());
    // Leaves before the introduction is built, so matching records show no message.
    if (strLines.IsEmpty())
        return 1;

    LythString strReport, str;
    // The introduction and closing line go around the collected differences only now, since they
    // would make strLines non-empty.
    strReport.Format(FacilText(IDS_FACIL_DIFF_INTRO).GetString(), GetNumber());
    strReport += strLines;
    str.Format(FacilText(IDS_FACIL_DIFF_DEFAULT).GetString(), strOrigin.GetString());
    strReport += str;
    QELApp::DisplayMessage(1007, MB_OK, GetNumber(), strReport.GetString());
    return 0;
}
