// fdfdemo FOLDER: writes the demo product's facility definition files into
// FOLDER through the tracing library, so the trace manager's Product Edit
// has something to open: "glimmer_all.fdf" (the set "ALL": every event) and
// "glimmer_io.fdf" (the set "IO": the read event only).  A file that
// exists already is left as it is (the user may have edited it).
#include "asonde.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

// Copies at most N - 1 characters and leaves the last byte alone, so the field must be zeroed
// beforehand for a long text to end properly. With N = 4, "READ" is stored as "REA" followed by
// the zero already there. The callers start from zero-initialised records.
template <size_t N>
void Put(char (&field)[N], const char* psz)
{
    strncpy(field, psz, N - 1);
}

FdfItemRecord Item(int nNumber, const char* pszName, const char* pszHeader)
{
    FdfItemRecord r = {};
    r.nKind = FDF_KIND_ITEM;
    r.nNumber = nNumber;
    r.nDataType = 3;
    r.nUsage = 1;
    Put(r.szName, pszName);
    Put(r.szColumnHeader, pszHeader);
    r.nColumnWidth = 10;
    r.nLength = 4;
    r.nFlags = 1;
    return r;
}

FdfItemRefRecord Ref(int nKind, int nItem)
{
    FdfItemRefRecord r = {};
    r.nKind = nKind;
    r.nItemNumber = nItem;
    return r;
}

FdfEventRecord Event(int nKind, int nNumber, const char* pszName)
{
    FdfEventRecord r = {};
    r.nKind = nKind;
    r.nNumber = nNumber;
    Put(r.szName, pszName);
    Put(r.szReportHeader, pszName);
    return r;
}

// Builds all records on the stack and passes pointers to them in the request, so they need to last
// only until WriteFdfFile returns. True means that the file was written or that something already
// had that path.
bool Write(const std::string& strFolder, const char* pszFile, const char* pszSet, bool bAll)
{
    std::string strPath = strFolder + "\\" + pszFile;
    if (::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    FdfFacilityRecord facility = {};
    facility.nKind = FDF_KIND_FACILITY;
    facility.nVendor = 77;
    facility.nFacilityNumber = 310;
    Put(facility.szProductName, "GLIMMER");
    Put(facility.szVersion, "2.4");
    Put(facility.szEventSetName, pszSet);
    Put(facility.szComment, "Demo product of the facility definition editor");

    FdfItemRecord items[] = {Item(1, "FILE_ID", "File"), Item(2, "BLOCKS", "Blocks")};
    // The pointer arrays end with a null entry, which the counts in the request leave out.
    FdfItemRecord* ppItems[] = {&items[0], &items[1], nullptr};
    FdfItemRefRecord openRefs[] = {Ref(FDF_KIND_POINT_REF, 1)};
    FdfItemRefRecord readStart[] = {Ref(FDF_KIND_START_REF, 1), Ref(FDF_KIND_START_REF, 129)};
    FdfItemRefRecord readEnd[] = {Ref(FDF_KIND_END_REF, 2)};
    FdfItemRefRecord* ppOpen[] = {&openRefs[0], nullptr};
    // An event without end references points to an empty terminated list instead of a null
    // pointer.
    FdfItemRefRecord* ppNone[] = {nullptr};
    FdfItemRefRecord* ppReadStart[] = {&readStart[0], &readStart[1], nullptr};
    FdfItemRefRecord* ppReadEnd[] = {&readEnd[0], nullptr};
    FdfEventRecord open = Event(FDF_KIND_POINT_EVENT, 1, "OPEN_FILE");
    FdfEventRecord read = Event(FDF_KIND_DURATION_EVENT, 2, "READ_BLOCK");
    FdfEventEntry entries[] = {{&open, ppOpen, ppNone}, {&read, ppReadStart, ppReadEnd}};
    FdfEventEntry* ppEvents[] = {&entries[0], &entries[1], nullptr};

    static FdfSetHeaderBlock header;
    static FdfSetBodyBlock body;
    // The static blocks keep their contents between calls. Without this clearing, the "IO" file,
    // written after "ALL", would still have event 1 marked as a member.
    memset(&header, 0, sizeof header);
    memset(&body, 0, sizeof body);
    header.nKind = FDF_KIND_SET_HEADER;
    body.nKind = FDF_KIND_SET_BODY;
    // Member words are indexed by event number: "ALL" marks events 1 and 2, "IO" marks only 2. The
    // highest number is therefore 2 in both sets.
    if (bAll)
        header.nMember[1] = 1;
    header.nMember[2] = 1;
    header.nHighestEvent = 2;

    FdfFileRequest request = {};
    request.pFacility = &facility;
    request.pszPath = strPath.c_str();
    request.nFlags = bAll ? FDF_REQUEST_ALL_SET : 0;
    request.pHeader = &header;
    request.pBody = &body;
    request.nItemCount = 2;
    request.nEventCount = bAll ? 2 : 1;
    request.ppItems = ppItems;
    request.ppEvents = ppEvents;
    const int32_t* pFailures = WriteFdfFile(&request);
    // A null result means success; otherwise the first element of the returned array is reported.
    if (pFailures != nullptr) {
        fprintf(stderr, "fdfdemo: %s not written (failure %d)\n", strPath.c_str(), (int)pFailures[0]);
        return false;
    }
    return true;
}

}  // namespace

// Exit code 2 means wrong usage, 1 that at least one file could not be written, and 0 that both
// are in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: fdfdemo FOLDER\n");
        return 2;
    }
    std::string strFolder = argv[1];
    bool bOk = Write(strFolder, "glimmer_all.fdf", "ALL", true);
    // Write stands before bOk so that && cannot skip it: the second file is attempted even when
    // the first failed.
    bOk = Write(strFolder, "glimmer_io.fdf", "IO", false) && bOk;
    return bOk ? 0 : 1;
}
