// The byte form of a facility definition file: parser, checks and layout.
//
// One set of record rules serves the reader and the writer, so a file that
// WriteFdfFile wrote always reads back and a file the reader refuses can
// never be written:
//   1. every text field holds its zero byte inside its width;
//   2. each record has the kind its place asks for (see README.md);
//   3. event numbers lie from 1 to 128, the highest member number of a
//      header block from 0 to 256;
//   4. a point event's references are of kind 13, a duration event's start
//      references of kind 14 and its end references of kind 15.
#include "fdfform.h"

#include <string.h>

#include <new>

const unsigned char FDF_SIGNATURE[8] = {'A', 'F', 'D', 'F', '\r', '\n', 0x1A, '\n'};

namespace {

const size_t FDF_PREAMBLE = sizeof(FDF_SIGNATURE) + 4;

template <size_t N>
bool Terminated(const char (&field)[N])
{
    return memchr(field, 0, N) != nullptr;
}

bool FacilityValid(const FdfFacilityRecord& r)
{
    return r.nKind == FDF_KIND_FACILITY && Terminated(r.szProductName) && Terminated(r.szVersion) &&
           Terminated(r.szEventSetName) && Terminated(r.szMsgProductName) && Terminated(r.szMsgFacilityName) &&
           Terminated(r.szComment);
}

bool HeaderValid(const FdfSetHeaderBlock& r)
{
    return r.nKind == FDF_KIND_SET_HEADER && r.nHighestEvent >= 0 && r.nHighestEvent <= FDF_MAX_EVENT_WORD;
}

bool BodyValid(const FdfSetBodyBlock& r)
{
    return r.nKind == FDF_KIND_SET_BODY;
}

bool ItemValid(const FdfItemRecord& r)
{
    return r.nKind == FDF_KIND_ITEM && Terminated(r.szName) && Terminated(r.szColumnHeader) &&
           Terminated(r.szComment);
}

bool EventValid(const FdfEventRecord& r)
{
    return (r.nKind == FDF_KIND_DURATION_EVENT || r.nKind == FDF_KIND_POINT_EVENT) && r.nNumber >= 1 &&
           r.nNumber <= FDF_MAX_EVENT_NUMBER && Terminated(r.szName) && Terminated(r.szReportHeader) &&
           Terminated(r.szComment);
}

// The kind that an event's start (bEnd false) or end references must have;
// 0 when the event can have none of that list (a point event's end list).
int32_t RefKindFor(int32_t nEventKind, bool bEnd)
{
    if (nEventKind == FDF_KIND_POINT_EVENT)
        return bEnd ? 0 : FDF_KIND_POINT_REF;
    return bEnd ? FDF_KIND_END_REF : FDF_KIND_START_REF;
}

// The length of a record of nKind; 0 for a kind no record has.
size_t RecordLength(int32_t nKind)
{
    switch (nKind) {
    case FDF_KIND_FACILITY: return sizeof(FdfFacilityRecord);
    case FDF_KIND_SET_HEADER: return sizeof(FdfSetHeaderBlock);
    case FDF_KIND_SET_BODY: return sizeof(FdfSetBodyBlock);
    case FDF_KIND_DURATION_EVENT:
    case FDF_KIND_POINT_EVENT: return sizeof(FdfEventRecord);
    case FDF_KIND_ITEM: return sizeof(FdfItemRecord);
    case FDF_KIND_POINT_REF:
    case FDF_KIND_START_REF:
    case FDF_KIND_END_REF: return sizeof(FdfItemRefRecord);
    default: return 0;
    }
}

// A copy of the record at the given place (the bytes need no alignment).
template <class T>
T RecordAt(const unsigned char* pData, size_t nOffset)
{
    T r;
    memcpy(&r, pData + nOffset, sizeof r);
    return r;
}

template <class T>
T* NewRecordAt(const unsigned char* pData, size_t nOffset)
{
    T* p = new T;
    memcpy(p, pData + nOffset, sizeof(T));
    return p;
}

struct EventPlace {
    size_t nOffset;
    std::vector<size_t> start, end;
};

// Where each record of a valid file lies.
struct FilePlan {
    size_t nFacility = 0;
    bool bHeader = false, bBody = false;
    size_t nHeader = 0, nBody = 0;
    std::vector<size_t> items;
    std::vector<EventPlace> events;
};

// The order in which records may follow each other.
enum Phase { PH_START, PH_FACILITY, PH_HEADER, PH_BODY, PH_ITEMS, PH_EVENTS };

bool PlanFile(const unsigned char* pData, size_t nSize, FilePlan& plan)
{
    if (nSize < FDF_PREAMBLE || memcmp(pData, FDF_SIGNATURE, sizeof FDF_SIGNATURE) != 0)
        return false;
    if (RecordAt<int32_t>(pData, sizeof FDF_SIGNATURE) != FDF_FORM_VERSION)
        return false;
    Phase phase = PH_START;
    int32_t nEventKind = 0;
    size_t nPos = FDF_PREAMBLE;
    // The end word closes the file: nothing may follow it, and a file cut
    // anywhere, even between two records, lacks it.
    if (nSize < FDF_PREAMBLE + sizeof(int32_t) || RecordAt<int32_t>(pData, nSize - sizeof(int32_t)) != FDF_END_WORD)
        return false;
    nSize -= sizeof(int32_t);
    while (nPos < nSize) {
        if (nSize - nPos < sizeof(int32_t))
            return false;
        int32_t nKind = RecordAt<int32_t>(pData, nPos);
        size_t nLength = RecordLength(nKind);
        if (nLength == 0 || nSize - nPos < nLength)
            return false;
        switch (nKind) {
        case FDF_KIND_FACILITY:
            if (phase != PH_START || !FacilityValid(RecordAt<FdfFacilityRecord>(pData, nPos)))
                return false;
            plan.nFacility = nPos;
            phase = PH_FACILITY;
            break;
        case FDF_KIND_SET_HEADER:
            if (phase != PH_FACILITY || !HeaderValid(RecordAt<FdfSetHeaderBlock>(pData, nPos)))
                return false;
            plan.bHeader = true;
            plan.nHeader = nPos;
            phase = PH_HEADER;
            break;
        case FDF_KIND_SET_BODY:
            if ((phase != PH_FACILITY && phase != PH_HEADER) || !BodyValid(RecordAt<FdfSetBodyBlock>(pData, nPos)))
                return false;
            plan.bBody = true;
            plan.nBody = nPos;
            phase = PH_BODY;
            break;
        case FDF_KIND_ITEM:
            if (phase == PH_START || phase == PH_EVENTS || !ItemValid(RecordAt<FdfItemRecord>(pData, nPos)))
                return false;
            plan.items.push_back(nPos);
            phase = PH_ITEMS;
            break;
        case FDF_KIND_DURATION_EVENT:
        case FDF_KIND_POINT_EVENT:
            if (phase == PH_START || !EventValid(RecordAt<FdfEventRecord>(pData, nPos)))
                return false;
            plan.events.push_back({nPos, {}, {}});
            nEventKind = nKind;
            phase = PH_EVENTS;
            break;
        default: {
            // A reference: it belongs to the event before it, start ones
            // before end ones.
            if (phase != PH_EVENTS)
                return false;
            EventPlace& event = plan.events.back();
            if (nKind == RefKindFor(nEventKind, false) && event.end.empty())
                event.start.push_back(nPos);
            else if (nKind == RefKindFor(nEventKind, true))
                event.end.push_back(nPos);
            else
                return false;
            break;
        }
        }
        nPos += nLength;
    }
    return phase != PH_START;
}

FdfItemRefRecord** NewRefArray(const unsigned char* pData, const std::vector<size_t>& places)
{
    FdfItemRefRecord** pp = new FdfItemRefRecord*[places.size() + 1]();
    try {
        for (size_t i = 0; i < places.size(); ++i)
            pp[i] = NewRecordAt<FdfItemRefRecord>(pData, places[i]);
    } catch (...) {
        for (size_t i = 0; pp[i] != nullptr; ++i)
            delete pp[i];
        delete[] pp;
        throw;
    }
    return pp;
}

void Append(std::string& out, const void* p, size_t n)
{
    out.append(static_cast<const char*>(p), n);
}

void AppendRefs(std::string& out, FdfItemRefRecord* const* pp)
{
    for (; pp != nullptr && *pp != nullptr; ++pp)
        Append(out, *pp, sizeof(FdfItemRefRecord));
}

bool RefsValid(FdfItemRefRecord* const* pp, int32_t nKind)
{
    for (; pp != nullptr && *pp != nullptr; ++pp)
        if ((*pp)->nKind != nKind)
            return false;
    return true;
}

void AddFailure(std::vector<int32_t>& failures, int32_t nFailure)
{
    const size_t MAX_FAILURES = 5;
    for (int32_t n : failures)
        if (n == nFailure)
            return;
    if (failures.size() < MAX_FAILURES)
        failures.push_back(nFailure);
}

}  // namespace

void FdfClearReadWords(FdfFileRequest* pRequest)
{
    pRequest->pFacility = nullptr;
    pRequest->pHeader = nullptr;
    pRequest->pBody = nullptr;
    pRequest->ppItems = nullptr;
    pRequest->ppEvents = nullptr;
}

int32_t FdfParse(const unsigned char* pData, size_t nSize, FdfFileRequest* pRequest)
{
    FdfFileRequest out{};
    FilePlan plan;
    FdfClearReadWords(pRequest);
    if (pData == nullptr || !PlanFile(pData, nSize, plan))
        return FDF_READ_MALFORMED;
    try {
        out.pFacility = NewRecordAt<FdfFacilityRecord>(pData, plan.nFacility);
        if (plan.bHeader)
            out.pHeader = NewRecordAt<FdfSetHeaderBlock>(pData, plan.nHeader);
        if (plan.bBody)
            out.pBody = NewRecordAt<FdfSetBodyBlock>(pData, plan.nBody);
        out.ppItems = new FdfItemRecord*[plan.items.size() + 1]();
        for (size_t i = 0; i < plan.items.size(); ++i)
            out.ppItems[i] = NewRecordAt<FdfItemRecord>(pData, plan.items[i]);
        out.ppEvents = new FdfEventEntry*[plan.events.size() + 1]();
        for (size_t i = 0; i < plan.events.size(); ++i) {
            // Every member of the entry is null until made, so FreeFdfRecord
            // can undo a half-built one.
            FdfEventEntry* pEntry = out.ppEvents[i] = new FdfEventEntry{};
            pEntry->pEvent = NewRecordAt<FdfEventRecord>(pData, plan.events[i].nOffset);
            pEntry->ppStartRefs = NewRefArray(pData, plan.events[i].start);
            pEntry->ppEndRefs = NewRefArray(pData, plan.events[i].end);
        }
    } catch (const std::bad_alloc&) {
        FreeFdfRecord(&out);
        return FDF_READ_MALFORMED;
    }
    pRequest->pFacility = out.pFacility;
    pRequest->pHeader = out.pHeader;
    pRequest->pBody = out.pBody;
    pRequest->ppItems = out.ppItems;
    pRequest->ppEvents = out.ppEvents;
    return FDF_READ_OK;
}

std::vector<int32_t> FdfCheckRequest(const FdfFileRequest* pRequest)
{
    std::vector<int32_t> failures;
    if (pRequest == nullptr) {
        AddFailure(failures, FDF_FAIL_REQUEST);
        return failures;
    }
    if (pRequest->pFacility == nullptr || pRequest->ppItems == nullptr || pRequest->ppEvents == nullptr)
        AddFailure(failures, FDF_FAIL_REQUEST);
    if (pRequest->pFacility != nullptr && !FacilityValid(*pRequest->pFacility))
        AddFailure(failures, FDF_FAIL_FACILITY);
    if ((pRequest->pHeader != nullptr && !HeaderValid(*pRequest->pHeader)) ||
        (pRequest->pBody != nullptr && !BodyValid(*pRequest->pBody)))
        AddFailure(failures, FDF_FAIL_BLOCK);
    for (FdfItemRecord* const* pp = pRequest->ppItems; pp != nullptr && *pp != nullptr; ++pp)
        if (!ItemValid(**pp))
            AddFailure(failures, FDF_FAIL_ITEM);
    for (FdfEventEntry* const* pp = pRequest->ppEvents; pp != nullptr && *pp != nullptr; ++pp) {
        const FdfEventEntry& entry = **pp;
        if (entry.pEvent == nullptr || !EventValid(*entry.pEvent)) {
            AddFailure(failures, FDF_FAIL_EVENT);
            continue;
        }
        int32_t nKind = entry.pEvent->nKind;
        bool bEndAllowed = RefKindFor(nKind, true) != 0;
        bool bEndEmpty = entry.ppEndRefs == nullptr || *entry.ppEndRefs == nullptr;
        if (!RefsValid(entry.ppStartRefs, RefKindFor(nKind, false)) ||
            (bEndAllowed ? !RefsValid(entry.ppEndRefs, RefKindFor(nKind, true)) : !bEndEmpty))
            AddFailure(failures, FDF_FAIL_EVENT);
    }
    return failures;
}

std::string FdfFormat(const FdfFileRequest& request)
{
    std::string out;
    Append(out, FDF_SIGNATURE, sizeof FDF_SIGNATURE);
    int32_t nVersion = FDF_FORM_VERSION;
    Append(out, &nVersion, sizeof nVersion);
    Append(out, request.pFacility, sizeof(FdfFacilityRecord));
    if (request.pHeader != nullptr)
        Append(out, request.pHeader, sizeof(FdfSetHeaderBlock));
    if (request.pBody != nullptr)
        Append(out, request.pBody, sizeof(FdfSetBodyBlock));
    for (FdfItemRecord* const* pp = request.ppItems; *pp != nullptr; ++pp)
        Append(out, *pp, sizeof(FdfItemRecord));
    for (FdfEventEntry* const* pp = request.ppEvents; *pp != nullptr; ++pp) {
        Append(out, (*pp)->pEvent, sizeof(FdfEventRecord));
        AppendRefs(out, (*pp)->ppStartRefs);
        AppendRefs(out, (*pp)->ppEndRefs);
    }
    int32_t nEnd = FDF_END_WORD;
    Append(out, &nEnd, sizeof nEnd);
    return out;
}
