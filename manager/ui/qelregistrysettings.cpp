// QELRegistrySettings: preferences in the current user's registry.
#include "qelregistrysettings.h"

#include "qelbytebuffer.h"
#include "qelpassword.h"
#include "quibutility.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps the format defaults and the frame rectangle as values under one key of the current user's
// registry. The load and save methods go through small read and write helpers, each of which opens
// the key for a single access and closes it again. A read that fails returns FALSE, and for the
// commit interval, the partial flag and the rectangle the loader then writes a default back. The
// password is stored enciphered together with the user name, so loading must read the user name
// first. Failed writes are not reported.
const int VALUE_BUFFER_BYTES = 256;
// These two are both the lower limit of a restored frame and the size of the default one.
const int MIN_FRAME_WIDTH = 710;
const int MIN_FRAME_HEIGHT = 490;

const char SERVICE_VALUE[] = "ADUQVX_TRACE_FMT_SERVICE";
const char USERNAME_VALUE[] = "ADUQVX_TRACE_FMT_USERNAME";
const char PASSWORD_VALUE[] = "ADUQVX_TRACE_FMT_PASSWORD";
const char COMMIT_VALUE[] = "ADUQVX_TRACE_FMT_COMMIT";
const char PARTIAL_VALUE[] = "ADUQVX_TRACE_FMT_PARTIAL";
const char FRAME_RECT_VALUE[] = "ADUQVX_TRACE_FRAME_RECT";

// An open key, closed when it goes.
class Key {
public:
    ~Key()
    {
        // The handle is still null when opening failed, so the early returns of the helpers need
        // no cleanup of their own.
        if (m_hKey)
            RegCloseKey(m_hKey);
    }
    HKEY m_hKey = nullptr;
};

}  // namespace

LythString QELRegistrySettings::GetKeyPath()
{
    LythString str("SOFTWARE\\Ardune\\Trace\\");
    // The number is part of the path: changing it leaves the preferences stored so far unread
    // under the old key.
    str += "1.5.5";
    return str;
}

BOOL QELRegistrySettings::ReadString(const char* pszValueName, LythString& strValue)
{
    Key key;
    if (QuibUtility::OpenRegistryStr(HKEY_CURRENT_USER, GetKeyPath().GetString(), KEY_READ, &key.m_hKey, 0) != 0)
        return FALSE;
    // The array is zeroed and one byte longer than the size passed to the query, so a value stored
    // without its terminator still ends properly. A value over 256 bytes makes the query fail, and
    // strValue stays as it was.
    char sz[VALUE_BUFFER_BYTES + 1] = {};
    DWORD cb = VALUE_BUFFER_BYTES;
    DWORD dwType = 0;
    if (RegQueryValueExA(key.m_hKey, pszValueName, nullptr, &dwType, (BYTE*)sz, &cb) != ERROR_SUCCESS)
        return FALSE;
    strValue = sz;
    return TRUE;
}

BOOL QELRegistrySettings::ReadBinary(const char* pszValueName, QELByteBuffer& buffer)
{
    Key key;
    if (QuibUtility::OpenRegistryStr(HKEY_CURRENT_USER, GetKeyPath().GetString(), KEY_READ, &key.m_hKey, 0) != 0)
        return FALSE;
    BYTE* pData = new BYTE[VALUE_BUFFER_BYTES]();
    DWORD cb = VALUE_BUFFER_BYTES;
    DWORD dwType = 0;
    if (RegQueryValueExA(key.m_hKey, pszValueName, nullptr, &dwType, pData, &cb) != ERROR_SUCCESS) {
        delete[] pData;
        return FALSE;
    }
    // The array goes out through the buffer and the caller must delete it, as LoadFormatDefaults
    // does. After a FALSE return there is nothing to delete.
    buffer.Set(pData, (int)cb, VALUE_BUFFER_BYTES);
    return TRUE;
}

void QELRegistrySettings::WriteString(const char* pszValueName, const LythString& strValue)
{
    Key key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, GetKeyPath().GetString(), 0, (LPSTR) "", REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key.m_hKey, nullptr) != ERROR_SUCCESS)
        return;
    // The size of a REG_SZ value includes the terminator: "2500" is written as 5 bytes.
    RegSetValueExA(key.m_hKey, pszValueName, 0, REG_SZ, (const BYTE*)strValue.GetString(),
                   (DWORD)strValue.GetLength() + 1);
}

void QELRegistrySettings::WriteBinary(const char* pszValueName, const QELByteBuffer& buffer)
{
    Key key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, GetKeyPath().GetString(), 0, (LPSTR) "", REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key.m_hKey, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key.m_hKey, pszValueName, 0, REG_BINARY, buffer.GetData(), (DWORD)buffer.GetLength());
}

void QELRegistrySettings::SaveFormatDefaults(const LythString& strService, const LythString& strUser,
                                             const LythString& strPassword, const LythString& strCommitInterval,
                                             int nPartial)
{
    WriteString(SERVICE_VALUE, strService);
    WriteString(USERNAME_VALUE, strUser);
    // An empty password writes nothing, so a value stored earlier stays.
    if (!strPassword.IsEmpty()) {
        BYTE abStored[QELPassword::STORED_CAPACITY];
        int nStored = 0;
        if (QELPassword::Encipher(strUser, strPassword, abStored, nStored).Succeeded())
            WriteBinary(PASSWORD_VALUE, QELByteBuffer(abStored, nStored, QELPassword::STORED_CAPACITY));
        // Wipes the bytes whether or not enciphering succeeded; unlike memset, this call is not
        // optimised away.
        SecureZeroMemory(abStored, sizeof(abStored));
    }
    WriteString(COMMIT_VALUE, strCommitInterval);
    LythString strPartial;
    strPartial.Format("%d", nPartial);
    WriteString(PARTIAL_VALUE, strPartial);
}

void QELRegistrySettings::LoadFormatDefaults(LythString& strService, LythString& strUser, LythString& strPassword,
                                             LythString& strCommitInterval, int& nPartial)
{
    // A missing service or user name leaves the caller's string unchanged.
    ReadString(SERVICE_VALUE, strService);
    ReadString(USERNAME_VALUE, strUser);
    QELByteBuffer stored;
    if (ReadBinary(PASSWORD_VALUE, stored)) {
        // The memory is ours whatever it holds, an empty value included.
        if (stored.GetLength() > 0)
            strPassword = QELPassword::Decipher(strUser, stored.GetData(), stored.GetLength());
        // Clears the full capacity, not just the length read, and must come before the memory is
        // released.
        SecureZeroMemory(stored.GetData(), stored.GetCapacity());
        delete[] stored.GetData();
    }
    if (!ReadString(COMMIT_VALUE, strCommitInterval)) {
        strCommitInterval = "2500";
        WriteString(COMMIT_VALUE, strCommitInterval);
    }
    LythString strPartial;
    if (!ReadString(PARTIAL_VALUE, strPartial)) {
        strPartial = "1";
        WriteString(PARTIAL_VALUE, strPartial);
    }
    // Only the exact text "1" gives 1; "0", "2" or "yes" all give 0.
    nPartial = strPartial == "1" ? 1 : 0;
}

void QELRegistrySettings::RestoreFrameRect(RECT& rect)
{
    LythString strRect;
    if (!ReadString(FRAME_RECT_VALUE, strRect)) {
        strRect.Format("%d,%d,%d,%d", 0, 0, MIN_FRAME_WIDTH, MIN_FRAME_HEIGHT);
        WriteString(FRAME_RECT_VALUE, strRect);
    }
    // Starting from the caller's rectangle lets fields that do not parse keep their values: a
    // stored "10,20" sets left and top only.
    int n[4] = {(int)rect.left, (int)rect.top, (int)rect.right, (int)rect.bottom};
    sscanf(strRect.GetString(), "%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3]);
    rect.left = n[0];
    rect.top = n[1];
    rect.right = n[2];
    rect.bottom = n[3];
    // Widens to the right and downwards, keeping the top left corner: 100,100,500,400 is 400 by
    // 300 and becomes 100,100,810,590.
    if (rect.right - rect.left < MIN_FRAME_WIDTH)
        rect.right = rect.left + MIN_FRAME_WIDTH;
    if (rect.bottom - rect.top < MIN_FRAME_HEIGHT)
        rect.bottom = rect.top + MIN_FRAME_HEIGHT;
}

void QELRegistrySettings::SaveFrameRect(int nLeft, int nTop, int nRight, int nBottom)
{
    LythString strRect;
    // The order and the commas must match what RestoreFrameRect parses.
    strRect.Format("%d,%d,%d,%d", nLeft, nTop, nRight, nBottom);
    WriteString(FRAME_RECT_VALUE, strRect);
}

LythString QELRegistrySettings::GetArduneHome()
{
    return QuibUtility::GetArduneHome();
}

void QELRegistrySettings::GetArduneHome(LythString& strHome)
{
    strHome = QuibUtility::GetArduneHome();
}
