// The tracing library's facility definition calls: the fixed-layout records
// that a facility definition file carries, the request that hands them to
// and from the library, and ReadFdfFile, WriteFdfFile and FreeFdfRecord.
//
// Records that reach the disk (facility record, both event-set blocks, the
// event, item-reference and item records) are byte-exact: 32-bit
// little-endian integers, texts as zero-terminated single-byte strings in
// fields of fixed width (at most width - 1 characters), no gaps but the
// reserved bytes.  The request and the event entry live only in memory and
// hold native pointers.  The file form itself is described in README.md.
#ifndef ASONDE_H
#define ASONDE_H

#include <stddef.h>
#include <stdint.h>

// Record kinds: the first 32-bit word of every on-disk record.
enum FdfKind : int32_t {
    FDF_KIND_FACILITY = 8,
    FDF_KIND_SET_HEADER = 9,
    FDF_KIND_SET_BODY = 10,
    FDF_KIND_DURATION_EVENT = 11,
    FDF_KIND_ITEM = 12,
    FDF_KIND_POINT_REF = 13,
    FDF_KIND_START_REF = 14,
    FDF_KIND_END_REF = 15,
    FDF_KIND_POINT_EVENT = 16,
};

// Event numbers have a membership word and an item-usage entry from 0 to
// FDF_MAX_EVENT_WORD; events themselves are numbered 1 to FDF_MAX_EVENT_NUMBER.
const int FDF_MAX_EVENT_WORD = 256;
const int FDF_EVENT_WORDS = FDF_MAX_EVENT_WORD + 1;
const int FDF_MAX_EVENT_NUMBER = 128;

// FdfFileRequest flags: bit 0 marks the file of the "ALL" event set.
const int32_t FDF_REQUEST_ALL_SET = 1;

struct FdfFacilityRecord {
    int32_t nKind;                  // FDF_KIND_FACILITY
    int32_t nVendor;                // 0 to 2147483647
    int32_t nFacilityNumber;        // 1 to 9999999
    char szProductName[20];
    char szVersion[11];
    char szEventSetName[20];
    char szMsgProductName[256];     // message file: product name
    char szMsgFacilityName[4];      // message file: facility name
    char szComment[256];
    unsigned char bReserved;
};

struct FdfSetHeaderBlock {
    int32_t nKind;                  // FDF_KIND_SET_HEADER
    int32_t nReserved;
    int32_t nHighestEvent;          // 0 to 256; 0 when no event belongs to the set
    int32_t nMember[FDF_EVENT_WORDS];  // 1 = event n belongs to the set
};

struct FdfItemUsage {
    uint32_t nResourceMask;         // bit (i - 129): standard resource item i (129-135)
    uint32_t nCrossMask;            // bit (i - 136): cross-facility item i (136-149)
    unsigned char bUserItems;       // 1 = the event's own items are recorded
    unsigned char bReserved[3];
};

struct FdfSetBodyBlock {
    int32_t nKind;                  // FDF_KIND_SET_BODY
    int32_t nReserved;
    FdfItemUsage usage[FDF_EVENT_WORDS];
};

struct FdfEventRecord {
    int32_t nKind;                  // FDF_KIND_DURATION_EVENT or FDF_KIND_POINT_EVENT
    int32_t nReserved1;
    int32_t nNumber;                // 1 to 128
    char szName[16];
    char szReportHeader[16];
    unsigned char bReserved2[30];
    char szComment[256];
    unsigned char bReserved3[2];
};

struct FdfItemRefRecord {
    int32_t nKind;                  // FDF_KIND_POINT_REF, _START_REF or _END_REF
    unsigned char bReserved1[8];
    int32_t nItemNumber;
    int32_t nReserved2;
};

struct FdfItemRecord {
    int32_t nKind;                  // FDF_KIND_ITEM
    int32_t nReserved;
    int32_t nNumber;                // 1-128 and 150-512 own items, 129-149 standard items
    int32_t nDataType;              // 1 to 8
    int32_t nUsage;                 // 1 to 7
    char szName[16];
    char szColumnHeader[16];
    int32_t nColumnWidth;
    int32_t nLength;
    int32_t nFlags;
    char szComment[256];
};

// One event: its record and its item references (in memory only).  Either
// array may be null, meaning no references; a point event has no end ones.
struct FdfEventEntry {
    FdfEventRecord* pEvent;
    FdfItemRefRecord** ppStartRefs;  // zero-terminated: point or start references
    FdfItemRefRecord** ppEndRefs;    // zero-terminated: end references
};

// The one argument of the three calls (in memory only), words in order.
struct FdfFileRequest {
    FdfFacilityRecord* pFacility;    // word 0
    const char* pszPath;             // word 1: the .fdf file, a Windows path
    int32_t nFlags;                  // word 2: FDF_REQUEST_ALL_SET
    FdfSetHeaderBlock* pHeader;      // word 3, null: none
    FdfSetBodyBlock* pBody;          // word 4, null: none
    int32_t nItemCount;              // word 5: item records
    int32_t nEventCount;             // word 6: events of the event set
    FdfItemRecord** ppItems;         // word 7: zero-terminated
    FdfEventEntry** ppEvents;        // word 8: zero-terminated
};

static_assert(sizeof(FdfFacilityRecord) == 580, "facility record");
static_assert(offsetof(FdfFacilityRecord, nVendor) == 4, "facility record");
static_assert(offsetof(FdfFacilityRecord, nFacilityNumber) == 8, "facility record");
static_assert(offsetof(FdfFacilityRecord, szProductName) == 12, "facility record");
static_assert(offsetof(FdfFacilityRecord, szVersion) == 32, "facility record");
static_assert(offsetof(FdfFacilityRecord, szEventSetName) == 43, "facility record");
static_assert(offsetof(FdfFacilityRecord, szMsgProductName) == 63, "facility record");
static_assert(offsetof(FdfFacilityRecord, szMsgFacilityName) == 319, "facility record");
static_assert(offsetof(FdfFacilityRecord, szComment) == 323, "facility record");
static_assert(offsetof(FdfFacilityRecord, bReserved) == 579, "facility record");
static_assert(sizeof(FdfSetHeaderBlock) == 1040, "header block");
static_assert(offsetof(FdfSetHeaderBlock, nHighestEvent) == 8, "header block");
static_assert(offsetof(FdfSetHeaderBlock, nMember) == 12, "header block");
static_assert(sizeof(FdfItemUsage) == 12, "item-usage entry");
static_assert(offsetof(FdfItemUsage, nCrossMask) == 4, "item-usage entry");
static_assert(offsetof(FdfItemUsage, bUserItems) == 8, "item-usage entry");
static_assert(sizeof(FdfSetBodyBlock) == 3092, "body block");
static_assert(offsetof(FdfSetBodyBlock, usage) == 8, "body block");
static_assert(sizeof(FdfEventRecord) == 332, "event record");
static_assert(offsetof(FdfEventRecord, nNumber) == 8, "event record");
static_assert(offsetof(FdfEventRecord, szName) == 12, "event record");
static_assert(offsetof(FdfEventRecord, szReportHeader) == 28, "event record");
static_assert(offsetof(FdfEventRecord, bReserved2) == 44, "event record");
static_assert(offsetof(FdfEventRecord, szComment) == 74, "event record");
static_assert(offsetof(FdfEventRecord, bReserved3) == 330, "event record");
static_assert(sizeof(FdfItemRefRecord) == 20, "item reference");
static_assert(offsetof(FdfItemRefRecord, bReserved1) == 4, "item reference");
static_assert(offsetof(FdfItemRefRecord, nItemNumber) == 12, "item reference");
static_assert(offsetof(FdfItemRefRecord, nReserved2) == 16, "item reference");
static_assert(sizeof(FdfItemRecord) == 320, "item record");
static_assert(offsetof(FdfItemRecord, nNumber) == 8, "item record");
static_assert(offsetof(FdfItemRecord, nDataType) == 12, "item record");
static_assert(offsetof(FdfItemRecord, nUsage) == 16, "item record");
static_assert(offsetof(FdfItemRecord, szName) == 20, "item record");
static_assert(offsetof(FdfItemRecord, szColumnHeader) == 36, "item record");
static_assert(offsetof(FdfItemRecord, nColumnWidth) == 52, "item record");
static_assert(offsetof(FdfItemRecord, nLength) == 56, "item record");
static_assert(offsetof(FdfItemRecord, nFlags) == 60, "item record");
static_assert(offsetof(FdfItemRecord, szComment) == 64, "item record");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are stored in memory order");

// Failure numbers of WriteFdfFile (facility "QEL" of the message files).
enum FdfFailure : int32_t {
    FDF_FAIL_REQUEST = 201,     // no request, no facility record or no array
    FDF_FAIL_PATH = 202,        // path missing, empty or too long
    FDF_FAIL_CREATE = 203,      // the file cannot be created there (no folder, a folder, a device)
    FDF_FAIL_WRITE = 204,       // writing or replacing the file failed
    FDF_FAIL_FACILITY = 205,
    FDF_FAIL_ITEM = 206,
    FDF_FAIL_EVENT = 207,
    FDF_FAIL_BLOCK = 208,
};

// Results of ReadFdfFile other than 0.
enum FdfReadResult : int32_t {
    FDF_READ_OK = 0,
    FDF_READ_NO_REQUEST = 1,    // no request or no path
    FDF_READ_NOT_OPENED = 2,    // the file cannot be opened or read
    FDF_READ_MALFORMED = 3,     // the file is not a valid facility definition file
};

// Reads the file named by word 1 of the request (no other word is read).
// 0: words 0, 3, 4, 7 and 8 point to records the library allocated (the
// blocks are null when the file holds none; the two arrays are never null,
// an empty array holds only its terminator; every event entry has both
// arrays); they stay valid until FreeFdfRecord.  Any other result: nothing
// was allocated and those five words are null.  Other words are untouched.
int32_t ReadFdfFile(FdfFileRequest* pRequest);

// Frees what a successful ReadFdfFile put into words 0, 3, 4, 7 and 8 and
// sets them to null; a second call does nothing.
void FreeFdfRecord(FdfFileRequest* pRequest);

// Writes the request's records to the file named by word 1, replacing it
// only once the new file is complete.  Null: written.  Otherwise a
// zero-terminated array of at most five failure numbers (FdfFailure), held
// by the library until the next call; the old file, if any, is unchanged and
// no temporary file is left.  The request is checked by the reader's rules
// before anything is written, so what is written reads back; the counts in
// words 5 and 6 are not used (the arrays are walked to their terminators).
const int32_t* WriteFdfFile(const FdfFileRequest* pRequest);

#endif
