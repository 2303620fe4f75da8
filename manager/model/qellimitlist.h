// QELLimitList, QELUserLimitList, QELEventLimitList: the database users and
// wait events to which a collection is limited (an empty list means no
// limit).  Entries come from the traced database when the wizard offers them
// (LoadFromService) and are stored per collection in the repository.
//
// Invariants:
//   1. entry i is the pair (name i, id i) of two parallel arrays;
//   2. arrays of different lengths make the list broken: its count is -1,
//      it accepts no entry and stores nothing.
#ifndef QELLIMITLIST_H
#define QELLIMITLIST_H

#include "fxcoll.h"
#include "lythstring.h"
#include "pimoresult.h"

class QELDbSession;

class QELLimitList : public CObject
{
public:
    QELLimitList();
    ~QELLimitList() override;
    QELLimitList(const QELLimitList&) = delete;
    QELLimitList& operator=(const QELLimitList&) = delete;

    // The statements of the subclass: choices on the traced database (name,
    // id), insert of one limit row (collection id, name, id), load of a
    // collection's rows (collection id; name, id).
    virtual const char* GetChoicesSQL() const = 0;
    virtual const char* GetInsertSQL() const = 0;
    virtual const char* GetLoadSQL() const = 0;

    // Appends (name, id); the new index, or -1 (nothing added) when broken.
    int Add(const LythString& strName, DWORD nID);
    bool ContainsID(DWORD nID) const;
    int GetCount() const;               // -1 when broken
    void GetNameAt(int nIndex, LythString& strName) const;
    DWORD GetIDAt(int nIndex) const;
    void Copy(const QELLimitList& other);
    void RemoveAll();

    // Appends the entries the traced database offers on pSession (null:
    // success, nothing read).  A query that cannot be opened shows string
    // 269; later failures message 38.  Entries already held stay first.
    PimoResult LoadFromService(QELDbSession* pSession);
    // Stores one limit row per entry through the insert helper (message 35
    // per failed row); a failed row does not stop the loop.  Answers the
    // last insert's result (success for an empty or broken list).  When
    // pFirstFailure is given it receives the first failure, so that a
    // caller inside an outer update can roll the whole of it back.
    PimoResult RepositoryInsert(int nCollectionID, PimoResult* pFirstFailure = nullptr);
    // Appends the collection's stored entries; failures show message 38.
    PimoResult RepositoryLoad(int nCollectionID);

protected:
    CDWordArray m_ids;
    CStringArray m_names;

private:
    PimoResult Load(QELDbSession* pSession, const char* pszSQL, int* pnCollectionID);
};

class QELUserLimitList : public QELLimitList
{
public:
    const char* GetChoicesSQL() const override;
    const char* GetInsertSQL() const override;
    const char* GetLoadSQL() const override;
};

class QELEventLimitList : public QELLimitList
{
public:
    const char* GetChoicesSQL() const override;
    const char* GetInsertSQL() const override;
    const char* GetLoadSQL() const override;
};

#endif
