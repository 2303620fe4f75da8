// ReadFdfFile, WriteFdfFile and FreeFdfRecord: the file half of the tracing
// library's facility definition calls, over Win32 file calls on the path as
// the caller gives it (a Windows path, relative ones to the current
// directory).
//
// Writing never leaves a half-written file where the caller looks: the
// bytes go to a temporary file in the target's folder, which replaces the
// target only once it is complete and flushed; any failure deletes the
// temporary file and leaves the old target as it was.
#include "asonde.h"
#include "fdfform.h"

#include <windows.h>
#include <string.h>

#include <algorithm>
#include <string>

namespace {

// Files larger than this are not facility definitions (a full one holds
// some hundred kilobytes); refusing them keeps a stray path from filling
// memory.
const LONGLONG MAX_FILE_SIZE = 64LL * 1024 * 1024;

// The failure numbers of the last WriteFdfFile, zero-terminated.
int32_t g_failures[6];

const int32_t* Failed(const std::vector<int32_t>& failures)
{
    size_t i = 0;
    for (; i < failures.size() && i < 5; ++i)
        g_failures[i] = failures[i];
    g_failures[i] = 0;
    return g_failures;
}

const int32_t* Failed(int32_t nFailure)
{
    return Failed(std::vector<int32_t>{nFailure});
}

bool ReadWholeFile(const char* pszPath, std::string& bytes)
{
    HANDLE h = CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool bOk = false;
    LARGE_INTEGER size;
    if (GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size) && size.QuadPart <= MAX_FILE_SIZE) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD nRead = 0;
        bOk = bytes.empty() || (ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &nRead, NULL) &&
                                nRead == bytes.size());
    }
    CloseHandle(h);
    return bOk;
}

// The folder part of a path ("." when it names none), for the temporary file.
std::string FolderOf(const std::string& strPath)
{
    size_t nSlash = strPath.find_last_of("\\/");
    if (nSlash != std::string::npos)
        return nSlash == 0 ? strPath.substr(0, 1) : strPath.substr(0, nSlash + (strPath[nSlash - 1] == ':'));
    if (strPath.size() >= 2 && strPath[1] == ':')
        return strPath.substr(0, 2) + ".";
    return ".";
}

// True when the path names a device (NUL.fdf, COM1, ...) rather than a
// file: Win32 resolves such names to "\\.\<device>".
bool NamesDevice(const char* pszPath)
{
    char szFull[MAX_PATH * 2];
    DWORD n = GetFullPathNameA(pszPath, sizeof szFull, szFull, NULL);
    return n == 0 || n >= sizeof szFull || strncmp(szFull, "\\\\.\\", 4) == 0;
}

bool WriteAll(HANDLE h, const std::string& bytes)
{
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        DWORD nWritten = 0;
        DWORD nChunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - nDone, 1u << 20));
        if (!WriteFile(h, bytes.data() + nDone, nChunk, &nWritten, NULL) || nWritten == 0)
            return false;
        nDone += nWritten;
    }
    return FlushFileBuffers(h) != FALSE;
}

}  // namespace

int32_t ReadFdfFile(FdfFileRequest* pRequest)
{
    if (pRequest == nullptr)
        return FDF_READ_NO_REQUEST;
    FdfClearReadWords(pRequest);
    if (pRequest->pszPath == nullptr || *pRequest->pszPath == 0)
        return FDF_READ_NO_REQUEST;
    std::string bytes;
    if (!ReadWholeFile(pRequest->pszPath, bytes))
        return FDF_READ_NOT_OPENED;
    return FdfParse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pRequest);
}

void FreeFdfRecord(FdfFileRequest* pRequest)
{
    if (pRequest == nullptr)
        return;
    delete pRequest->pFacility;
    delete pRequest->pHeader;
    delete pRequest->pBody;
    if (pRequest->ppItems != nullptr) {
        for (FdfItemRecord** pp = pRequest->ppItems; *pp != nullptr; ++pp)
            delete *pp;
        delete[] pRequest->ppItems;
    }
    if (pRequest->ppEvents != nullptr) {
        for (FdfEventEntry** pp = pRequest->ppEvents; *pp != nullptr; ++pp) {
            delete (*pp)->pEvent;
            for (FdfItemRefRecord** ppRefs : {(*pp)->ppStartRefs, (*pp)->ppEndRefs}) {
                for (FdfItemRefRecord** pRef = ppRefs; pRef != nullptr && *pRef != nullptr; ++pRef)
                    delete *pRef;
                delete[] ppRefs;
            }
            delete *pp;
        }
        delete[] pRequest->ppEvents;
    }
    FdfClearReadWords(pRequest);
}

const int32_t* WriteFdfFile(const FdfFileRequest* pRequest)
{
    std::vector<int32_t> failures = FdfCheckRequest(pRequest);
    if (pRequest != nullptr &&
        (pRequest->pszPath == nullptr || *pRequest->pszPath == 0 || strlen(pRequest->pszPath) >= MAX_PATH))
        failures.insert(failures.begin(), FDF_FAIL_PATH);
    if (!failures.empty())
        return Failed(failures);

    const char* pszPath = pRequest->pszPath;
    DWORD nAttributes = GetFileAttributesA(pszPath);
    if ((nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY)) || NamesDevice(pszPath))
        return Failed(FDF_FAIL_CREATE);

    std::string bytes;
    try {
        bytes = FdfFormat(*pRequest);
    } catch (const std::bad_alloc&) {
        return Failed(FDF_FAIL_WRITE);
    }

    // GetTempFileName creates the (empty) file, so the name is ours.
    char szTemp[MAX_PATH];
    if (GetTempFileNameA(FolderOf(pszPath).c_str(), "fdf", 0, szTemp) == 0)
        return Failed(FDF_FAIL_CREATE);
    HANDLE h = CreateFileA(szTemp, GENERIC_WRITE, 0, NULL, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileA(szTemp);
        return Failed(FDF_FAIL_CREATE);
    }
    bool bWritten = WriteAll(h, bytes);
    CloseHandle(h);
    if (!bWritten || !MoveFileExA(szTemp, pszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(szTemp);
        return Failed(FDF_FAIL_WRITE);
    }
    return nullptr;
}
