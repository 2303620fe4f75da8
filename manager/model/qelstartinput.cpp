// The start input file of a collection: the settings that the node-side job
// script reads before it starts, stops, formats or deletes the files of a
// collection, as "key= value" lines ended by CR LF, in a new temporary file
// whose path goes to the console with the job.
//
// The file may carry the format destination's password in clear, so it is
// made readable by its owner only (in a folder of its own that only the
// owner may enter, and itself of mode 0600 before the first byte is
// written), and it is never left behind by a failed write: the writer
// removes its own file on every failure, and the job operations remove it
// when the job is not submitted after all.  A value holding CR or LF would add lines (keys) of
// its own to the file; such a record is refused before anything is written.
#include "qelcollection.h"

#include "qelapp.h"
#include "qeleventset.h"
#include "qelrestext.h"
#include "qelservice.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const UINT IDS_FORMAT_PARTIAL = 155;
const UINT IDS_FORMAT_FULL = 156;
const UINT IDS_LINE_END = 166;

// Filter codes of the registration lines.
const int FILTER_EVENT_SET = 0;
const int FILTER_USER = 6;
const int FILTER_WAIT_EVENT = 7;

// The largest results file the node accepts, in megabytes.
const int MAX_RESULTS_MB = 2000;

// The facility version whose database identifier is the service name
// itself; later versions take the service's SID.
const char VERSION_BY_SERVICE_NAME[] = "7.3";

// The folder of the start input files inside the temporary directory.
const char INPUT_FOLDER[] = "qelinput";

// The characters of a collection name that may stand in a file name prefix.
bool IsPrefixChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == '-';
}

bool HoldsLineBreak(const LythString& str)
{
    return str.FindOneOf("\r\n") >= 0;
}

bool IsHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Gives the file or folder pszPath the Unix mode `mode` and checks that it
// is what it should be: of this user, no link, a folder or a plain file as
// bFolder says, and open to nobody else afterwards.
bool MakeOwnerOnly(const char* pszPath, mode_t mode, bool bFolder)
{
    WCHAR wszPath[MAX_PATH + 1];
    if (MultiByteToWideChar(CP_ACP, 0, pszPath, -1, wszPath, MAX_PATH + 1) == 0)
        return false;
    char* pszUnix = wine_get_unix_file_name(wszPath);
    if (pszUnix == nullptr)
        return false;
    struct stat st;
    bool bOwn = lstat(pszUnix, &st) == 0 && st.st_uid == geteuid() &&
                (bFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) && chmod(pszUnix, mode) == 0 &&
                lstat(pszUnix, &st) == 0 && (st.st_mode & 0777) == mode;
    HeapFree(GetProcessHeap(), 0, pszUnix);
    return bOwn;
}

// The start input folder's path with its trailing backslash; false when
// the temporary directory cannot be had.
bool InputFolderPath(LythString& strFolder)
{
    char szDirectory[MAX_PATH + 1];
    DWORD nLength = GetTempPathA(MAX_PATH, szDirectory);
    if (nLength == 0 || nLength + sizeof(INPUT_FOLDER) + 1 > MAX_PATH)
        return false;
    strFolder = szDirectory;
    if (strFolder.Right(1) != "\\")
        strFolder += "\\";
    strFolder += INPUT_FOLDER;
    strFolder += "\\";
    return true;
}

// The lines of one file, each with its key kept apart so that a refused
// value can be named without showing it.
struct InputLine {
    LythString key;
    LythString text;    // the whole line without its end
};

// Owns the file handle while the lines are written.
class OutputFile {
public:
    explicit OutputFile(HANDLE h) : m_h(h) {}
    ~OutputFile() { Close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    bool IsOpen() const { return m_h != INVALID_HANDLE_VALUE; }
    // The bytes of strLine in one write; false unless all were written.
    bool Write(const LythString& strLine)
    {
        DWORD nWritten = 0;
        DWORD nLength = static_cast<DWORD>(strLine.GetByteLength());
        return WriteFile(m_h, strLine.GetString(), nLength, &nWritten, NULL) && nWritten == nLength;
    }
    bool Close()
    {
        bool bClosed = true;
        if (m_h != INVALID_HANDLE_VALUE)
            bClosed = CloseHandle(m_h) != FALSE;
        m_h = INVALID_HANDLE_VALUE;
        return bClosed;
    }

private:
    HANDLE m_h;
};

}  // namespace

BOOL QELCollection::GetStartInputFolder(LythString& strFolder)
{
    if (!InputFolderPath(strFolder))
        return FALSE;
    // A folder that another user made, or a link, is refused: only a
    // folder that nobody else can enter keeps the files private.
    if (!CreateDirectoryA(strFolder.GetString(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return FALSE;
    return MakeOwnerOnly(strFolder.Left(strFolder.GetLength() - 1).GetString(), 0700, true);
}

BOOL QELCollection::IsStartInputFile(const LythString& strPath)
{
    LythString strFolder;
    if (!InputFolderPath(strFolder) || strPath.GetLength() <= strFolder.GetLength() ||
        strPath.Left(strFolder.GetLength()).CompareNoCase(strFolder.GetString()) != 0)
        return FALSE;
    // The temporary-file form: up to three prefix characters, one to four
    // hexadecimal digits and ".tmp".
    LythString strFile = strPath.Mid(strFolder.GetLength());
    const int nLength = strFile.GetLength();
    if (nLength < 5 || strFile.Right(4).CompareNoCase(".tmp") != 0)
        return FALSE;
    int nDigits = 0;
    for (int i = nLength - 5; i >= 0 && nDigits < 4 && IsHexDigit(strFile[i]); --i)
        ++nDigits;
    const int nPrefix = nLength - 4 - nDigits;
    if (nDigits == 0 || nPrefix > 3)
        return FALSE;
    for (int i = 0; i < nPrefix; ++i)
        if (!IsPrefixChar(strFile[i]))
            return FALSE;
    return TRUE;
}

BOOL QELCollection::GetTempInputFileName(LythString& strPath)
{
    LythString strFolder;
    if (!GetStartInputFolder(strFolder))
        return FALSE;
    // The platform takes at most three characters of the prefix; only
    // letters, digits, "_" and "-" of the name go into it, so that no
    // name can lead the file out of the temporary directory.
    char szPrefix[4] = {};
    int nPrefix = 0;
    for (int i = 0; i < m_strName.GetLength() && nPrefix < 3; ++i)
        if (IsPrefixChar(m_strName[i]))
            szPrefix[nPrefix++] = m_strName[i];
    char szFile[MAX_PATH + 1];
    if (GetTempFileNameA(strFolder.GetString(), szPrefix, 0, szFile) == 0)
        return FALSE;
    // Owner only before the password can be written into it.
    if (!MakeOwnerOnly(szFile, 0600, false)) {
        DeleteFileA(szFile);
        return FALSE;
    }
    strPath = szFile;
    return TRUE;
}

BOOL QELCollection::WriteEventSetLines(LythString& strLine, const LythString& strVendor,
                                       const LythString& strProductName, int nFacilityNumber,
                                       const LythString& strFacilityVersion, int nFilterCode, DWORD nFilterID)
{
    LythString strIdentifier;
    if (strFacilityVersion == VERSION_BY_SERVICE_NAME) {
        strIdentifier = strProductName;
    } else {
        // A service unknown in the repository leaves the field empty.
        QELService service;
        if (service.Create(m_strNodeName, m_strArduneHome, strProductName).Succeeded())
            strIdentifier = service.GetSID();
    }
    strLine.Format("regid= 1 %s %d %u %d %s", strVendor.GetString(), nFilterCode,
                   static_cast<unsigned>(nFilterID), nFacilityNumber, strIdentifier.GetString());
    strLine += QELResText(IDS_LINE_END, "\r\n");
    return TRUE;
}

BOOL QELCollection::WriteStartInputFile()
{
    const LythString strLineEnd = QELResText(IDS_LINE_END, "\r\n");
    std::vector<InputLine> lines;
    auto add = [&lines](const char* pszKey, const LythString& strValue) {
        lines.push_back({pszKey, LythString(pszKey) + "= " + strValue});
    };

    add("col_name", m_strName);
    add("dat_file", m_strName + ".dat");
    add("cdf_file", m_strResultsFile);
    if (m_pEventSetChoices) {
        const int nUsers = m_userLimits.GetCount();
        const int nEvents = m_eventLimits.GetCount();
        const bool bLimited = nUsers > 0 || nEvents > 0;
        for (POSITION pos = m_pEventSetChoices->GetHeadPosition(); pos;) {
            const QELEventSetChoice* pChoice =
                static_cast<const QELEventSetChoice*>(m_pEventSetChoices->GetNext(pos));
            add("fdf_file", pChoice->GetFdfFileName());
            if (!pChoice->IsDatabaseProduct())
                continue;
            auto addRegistration = [&](int nCode, DWORD nID) {
                LythString strLine;
                WriteEventSetLines(strLine, pChoice->GetVendor(), pChoice->GetProductName(),
                                   pChoice->GetFacilityNumber(), pChoice->GetFacilityVersion(), nCode, nID);
                // The writer adds the line end itself, like every other line.
                lines.push_back({"regid", strLine.Left(strLine.GetLength() - strLineEnd.GetLength())});
            };
            addRegistration(FILTER_EVENT_SET, 0);
            if (bLimited) {
                for (int i = 0; i < nUsers; ++i)
                    addRegistration(FILTER_USER, m_userLimits.GetIDAt(i));
                for (int i = 0; i < nEvents; ++i)
                    addRegistration(FILTER_WAIT_EVENT, m_eventLimits.GetIDAt(i));
            }
        }
    }
    int nMaxMB = 0;
    if (!m_strResultsFileMax.IsEmpty() && m_strResultsFileMax.ConvertToInteger(nMaxMB) && nMaxMB > 0) {
        LythString strBytes;
        strBytes.Format("%lld", static_cast<long long>(nMaxMB < MAX_RESULTS_MB ? nMaxMB : MAX_RESULTS_MB) * 1000000LL);
        add("max_cdf", strBytes);
    }
    const bool bFull = m_strFormatMode == QELResText(IDS_FORMAT_FULL, "Full");
    if (bFull || m_strFormatMode == QELResText(IDS_FORMAT_PARTIAL, "Partial")) {
        add("full_format", bFull ? "1" : "0");
        add("username", m_strFormatUsername);
        add("password", m_strFormatPassword);
        add("service", m_strFormatService);
        add("commit_after", m_strCommitInterval);
    }
    add("resubmit", m_strScheduleString == "/R=I" ? "0" : "1");

    // A line break inside a value would make lines of its own, which the
    // node reads as further keys.
    for (const InputLine& line : lines) {
        if (HoldsLineBreak(line.text)) {
            LythString strLog;
            strLog.Format("ERROR: WriteStartInputFile() Value Of '%s' Holds A Line Break\n", line.key.GetString());
            QELApp::LogText(strLog);
            return FALSE;
        }
    }

    LythString strPath;
    if (!GetTempInputFileName(strPath)) {
        QELApp::LogText("ERROR: WriteStartInputFile() Temp Filename Create Failed\n");
        return FALSE;
    }
    OutputFile file(CreateFileA(strPath.GetString(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                NULL));
    if (!file.IsOpen()) {
        QELApp::LogText("ERROR:WriteStartInputFile() File Open Failed\n");
        DeleteFileA(strPath.GetString());
        return FALSE;
    }
    bool bWritten = true;
    for (const InputLine& line : lines)
        if (!(bWritten = file.Write(line.text + strLineEnd)))
            break;
    if (!file.Close())
        bWritten = false;
    if (!bWritten) {
        QELApp::LogText("ERROR: WriteStartInputFile() File Write Failed\n");
        // Part of the file may already hold the password.
        DeleteFileA(strPath.GetString());
        return FALSE;
    }
    m_strStartInputFile = strPath;
    return TRUE;
}
