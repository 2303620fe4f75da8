// FacilItemRef and FacilItemRefList: the items an event records, in record
// order, as the library's 20-byte item references.
//
// A point event's references have kind 13, a duration event's start
// references kind 14 and its end references kind 15.  Items 129 to 149 are
// the standard items, every other number is one of the product's own items.
#ifndef FACILITEMREF_H
#define FACILITEMREF_H

#include "asonde.h"
#include "fxcoll.h"

// True for the standard items 129 to 149.
inline bool FacilIsStandardItem(int nItemNumber)
{
    return nItemNumber >= 129 && nItemNumber <= 149;
}

class FacilItemRef : public CObject
{
public:
    // Record zeroed, then kind and item number set.
    FacilItemRef(int nKind, int nItemNumber);
    explicit FacilItemRef(const FdfItemRefRecord& record);
    FacilItemRef(const FacilItemRef& other);

    int GetKind() const { return m_record.nKind; }
    int GetItemNumber() const { return m_record.nItemNumber; }
    FdfItemRefRecord& GetRecord() { return m_record; }
    const FdfItemRefRecord& GetRecord() const { return m_record; }

private:
    FdfItemRefRecord m_record;
};

// Owns its references and deletes them in its destructor.
class FacilItemRefList : public CObList
{
public:
    FacilItemRefList();
    // One reference per record of a zero-terminated array; null: empty.
    explicit FacilItemRefList(FdfItemRefRecord* const* ppRecords);
    FacilItemRefList(const FacilItemRefList& other);
    ~FacilItemRefList() override;

    // Deletes every own reference, then copies every one of other's.
    void CopyFrom(const FacilItemRefList& other);
    void DeleteAll();

    // Inserts before the first reference that is a standard item and is
    // either greater than the new one or the new one is a user item; at the
    // tail when none is.  Answers the number of references ahead of the new
    // one, or -1 when the list was empty.  The list takes pRef.
    int InsertSorted(FacilItemRef* pRef);

    int CountUserItems() const;
    FacilItemRef* FindByItemNumber(int nItemNumber) const;
    // The reference at nIndex (from 0), or null.
    FacilItemRef* GetAtIndex(int nIndex) const;
    // Removes and deletes pRef when this list holds it; false otherwise
    // (the reference is left alone).
    bool RemoveRef(FacilItemRef* pRef);

    // A new zero-terminated array of pointers to the references' records,
    // in list order; the caller frees it with delete[] (not the records).
    FdfItemRefRecord** BuildRecordArray();
};

#endif
