// FacilItem: one item of the product being edited, held as the library's
// 320-byte item record, with the number of events using it, where it was
// defined and its display text.
//
// Invariants:
//   1. the origin is null (an item created in the editor, or a standard
//      item no file defined) or points at the path text of the event set
//      whose file defined the item; the item does not own it, and an event
//      set that ends clears every origin that points at its path;
//   2. the display text is empty or the number and name it was last built
//      from ("<%3i> %s").
#ifndef FACILITEM_H
#define FACILITEM_H

#include "asonde.h"
#include "fxobject.h"
#include "lythstring.h"

class FacilItem : public CObject
{
public:
    // Record zeroed with kind 12; no origin.
    FacilItem();
    // A copy of the record; the origin is pOriginPath (not owned, may be null).
    FacilItem(const FdfItemRecord& record, const LythString* pOriginPath);

    int GetNumber() const { return m_record.nNumber; }
    void SetNumber(int nNumber) { m_record.nNumber = nNumber; }
    LythString GetName() const;
    void SetName(const LythString& strName);
    int GetDataType() const { return m_record.nDataType; }
    void SetDataType(int nType) { m_record.nDataType = nType; }
    int GetUsage() const { return m_record.nUsage; }
    void SetUsage(int nUsage) { m_record.nUsage = nUsage; }
    LythString GetColumnHeader() const;
    void SetColumnHeader(const LythString& strHeader);
    int GetColumnWidth() const { return m_record.nColumnWidth; }
    void SetColumnWidth(int nWidth) { m_record.nColumnWidth = nWidth; }
    int GetLength() const { return m_record.nLength; }
    void SetLength(int nLength) { m_record.nLength = nLength; }
    int GetFlags() const { return m_record.nFlags; }
    void SetFlags(int nFlags) { m_record.nFlags = nFlags; }
    LythString GetComment() const;
    void SetComment(const LythString& strComment);
    FdfItemRecord& GetRecord() { return m_record; }
    const FdfItemRecord& GetRecord() const { return m_record; }

    int GetEventUseCount() const { return m_nEventsUsing; }
    void SetEventUseCount(int nCount) { m_nEventsUsing = nCount; }
    const LythString* GetOriginPath() const { return m_pOriginPath; }
    void SetOriginPath(const LythString* pOriginPath) { m_pOriginPath = pOriginPath; }

    const LythString& GetDisplayText();
    void BuildDisplayText();

    bool IsStandardResourceItem() const { return GetNumber() >= 129 && GetNumber() <= 135; }
    bool IsCrossFacilityItem() const { return GetNumber() >= 136 && GetNumber() <= 149; }

    // Compares the record, field by field (texts with letter case), with
    // the item.  1 when nothing differs.  Otherwise shows message 1007 with
    // the item number and a report of every difference (the file's line,
    // naming strFilePath, then the item's line, naming the item's origin or
    // the built-in definition) and answers 0.  The item is not changed.
    int CompareWithRecord(const FdfItemRecord& record, const LythString& strFilePath) const;

private:
    FdfItemRecord m_record;
    int m_nEventsUsing;                 // recomputed when the Items page opens
    const LythString* m_pOriginPath;    // not owned
    LythString m_strDisplayText;
};

#endif
