// QELFormat and QELFormatMgr: the format runs of qel_cli_format.  A run
// records where a collection's formatted data went (service, user,
// password), its progress (the status) and the number under which the
// formatter stored the collection there (the format column id).
//
// Invariants:
//   1. the clear password lives in memory only; the row holds it enciphered
//      with the run's user name as the key text (one zero byte when empty);
//   2. the stored form is kept in the record's own fixed buffer, used only
//      while a row is read, so no record owns heap memory for it.
#ifndef QELFORMAT_H
#define QELFORMAT_H

#include "qelbytebuffer.h"
#include "qelobject.h"
#include "qelobjectmgr.h"
#include "qelpassword.h"

// Format status codes (the record's status).
enum QELFormatStatus {
    QELFORMAT_SUBMITTED = 1,    // every insert writes it
    QELFORMAT_STARTED = 2,
    QELFORMAT_COMPLETED = 3,
    QELFORMAT_FAILED = 4
};

class QELFormat : public QELObject
{
    DECLARE_DYNCREATE(QELFormat)
public:
    QELFormat();
    // The full form; the collection name becomes the record's name.
    QELFormat(const LythString& strTime, const LythString& strUsername, const LythString& strPassword,
              const LythString& strService, short nPartial, int nStatus, const LythString& strCollectionName,
              const LythString& strFormatColID, int nFormatID);

    // Records a run of the named collection with status nStatus: looks the
    // collection up (failure returned, nothing written), draws the id into
    // nFormatID (failure returned), enciphers the password and inserts the
    // row (message 35 on failure).
    static PimoResult RepositoryInsert(const LythString& strCollectionName, const LythString& strTime,
                                       const LythString& strUsername, const LythString& strPassword,
                                       const LythString& strService, short nPartial, int nStatus,
                                       int& nFormatID);
    static PimoResult GetNextID(int& nID);
    static PimoResult RepositoryDelete(int nFormatID);
    static PimoResult SetStatus(int nFormatID, int nStatus);
    static PimoResult SetFormatColID(int nFormatID, const LythString& strFormatColID);
    // The name of the run's collection; no run is cause 98 without a message.
    static PimoResult GetCollectionNameOf(int nFormatID, LythString& strCollectionName);

    // Loads the run of nFormatID (the id is kept whatever the select
    // answers); no row is cause 98 without a message.
    PimoResult Create(int nFormatID);
    // Same service, user and format column id (exact texts).
    bool IsSame(const QELFormat& other) const;

    // The display text of a format status; empty outside 1 to 4.
    static LythString GetStatusText(int nStatus);

    LythString GetTime() const { return m_strTime; }
    LythString GetUsername() const { return m_strUsername; }
    LythString GetPassword() const { return m_strPassword; }
    LythString GetService() const { return m_strService; }
    LythString GetCollectionName() const { return m_strName; }
    LythString GetFormatColID() const { return m_strFormatColID; }
    int GetFormatID() const { return m_nFormatID; }
    bool IsPartial() const { return m_nPartial == 1; }

private:
    LythString m_strTime;       // "%d-%b-%Y %I.%M.%S" and " AM"/" PM"
    LythString m_strUsername;
    LythString m_strPassword;   // clear, memory only
    LythString m_strService;
    int m_nFormatID;            // 0 until set
    short m_nPartial;           // 1 partial, 0 full
    LythString m_strFormatColID;// empty until the format job reports it
    BYTE m_abStored[QELPassword::STORED_CAPACITY];
    QELByteBuffer m_storedPassword;     // over m_abStored
};

class QELFormatMgr : public QELObjectMgr
{
public:
    // Appends every run of the collection ordered by service, then user.
    // No run is an empty list; failures show 38 and empty the list.
    PimoResult GetFormats(const LythString& strCollectionName);
    void AddRow(QELDbColumnList& columnList) override;

private:
    LythString m_strTime, m_strUsername, m_strService, m_strCollectionName, m_strFormatColID;
    short m_nPartial = 0;
    int m_nStatus = 0, m_nFormatID = 0;
    BYTE m_abStored[QELPassword::STORED_CAPACITY];
    QELByteBuffer m_storedPassword;
};

#endif
