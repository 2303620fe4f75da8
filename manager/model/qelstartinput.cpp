// The start input file of a collection: the settings that the node-side job
// script reads before it starts, stops, formats or deletes the files of a
// collection, as "key= value" lines ended by CR LF, in a new temporary file
// whose path goes to the console with the job.
//
// The file may carry the format destination's password in clear, so it is
// never left behind by a failed write: the writer removes its own file on
// every failure, and the job operations remove it when the job is not
// submitted after all.  A value holding CR or LF would add lines (keys) of
// its own to the file; such a record is refused before anything is written.
#include "qelcollection.h"

#include "qelapp.h"
#include "qeleventset.h"
#include "qelrestext.h"
#include "qelservice.h"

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

BOOL QELCollection::GetTempInputFileName(LythString& strPath)
{
    char szDirectory[MAX_PATH + 1];
    DWORD nLength = GetTempPathA(MAX_PATH, szDirectory);
    if (nLength == 0 || nLength > MAX_PATH)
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
    if (GetTempFileNameA(szDirectory, szPrefix, 0, szFile) == 0)
        return FALSE;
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
