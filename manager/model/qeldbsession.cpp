// QELDbSession: one session of the call interface and its work counters.
#include "qeldbsession.h"

#include "fxdebug.h"

#include <string.h>

namespace {

const int ERROR_TEXT_BYTES = 1000;   // the call interface's rendered text
const int CODE_NOT_LOGGED_ON = 1012;
const int CODE_LOST_CONTACT = 3113;   // the server's end of the session is gone

}  // namespace

QELDbSession::QELDbSession()
    : m_bLoggedOn(false), m_nQueryWork(0), m_nUpdateWork(0), m_ppHolder(nullptr), m_bLost(false)
{
    memset(&m_lda, 0, sizeof(m_lda));
    memset(&m_hda, 0, sizeof(m_hda));
}

QELDbSession::~QELDbSession()
{
    if (m_bLoggedOn)
        Logoff();
    if (m_ppHolder && *m_ppHolder == this)
        *m_ppHolder = nullptr;
}

PimoResult QELDbSession::Logon(QELDbSession** ppHolder, const LythString& strConnect)
{
    ASSERT(!m_bLoggedOn);
    if (adu_logon(&m_lda, &m_hda, strConnect.GetString(), -1, nullptr, -1, 0) != ADU_SUCCESS)
        return FormatError();
    m_bLoggedOn = true;
    m_bLost = false;
    m_ppHolder = ppHolder;
    m_strConnect = strConnect;
    return PimoResult::SUCCESS;
}

void QELDbSession::ReopenIfLost()
{
    if (!m_bLost || !m_bLoggedOn || m_nQueryWork != 0 || m_nUpdateWork != 0)
        return;
    adu_logoff(&m_lda);   // frees what the call interface kept; the server rolled back
    m_bLoggedOn = false;
    memset(&m_lda, 0, sizeof(m_lda));
    memset(&m_hda, 0, sizeof(m_hda));
    // A failed logon leaves the session lost: the work's statements then
    // fail with the server's answer, and the next work tries again.
    const LythString strConnect(m_strConnect);
    if (Logon(m_ppHolder, strConnect).Failed())
        m_bLoggedOn = true;
}

PimoResult QELDbSession::Logoff()
{
    if (adu_logoff(&m_lda) != ADU_SUCCESS)
        return FormatError();
    m_bLoggedOn = false;
    return PimoResult::SUCCESS;
}

PimoResult QELDbSession::Commit()
{
    if (adu_commit(&m_lda) != ADU_SUCCESS)
        return FormatError();
    return PimoResult::SUCCESS;
}

PimoResult QELDbSession::Rollback()
{
    if (adu_rollback(&m_lda) != ADU_SUCCESS)
        return FormatError();
    return PimoResult::SUCCESS;
}

void QELDbSession::BeginQueryWork()
{
    ReopenIfLost();
    ++m_nQueryWork;
}

void QELDbSession::BeginUpdateWork()
{
    ReopenIfLost();
    ++m_nUpdateWork;
}

PimoResult QELDbSession::EndQueryWork(bool bCommit)
{
    ASSERT(m_nQueryWork > 0);
    int nOld = m_nQueryWork;
    if (m_nQueryWork > 0)
        --m_nQueryWork;
    if (nOld == 1 && m_nUpdateWork == 0)
        return bCommit ? Commit() : Rollback();
    return PimoResult::SUCCESS;
}

PimoResult QELDbSession::EndUpdateWork(bool bCommit)
{
    ASSERT(m_nUpdateWork > 0);
    int nOld = m_nUpdateWork;
    if (m_nUpdateWork > 0)
        --m_nUpdateWork;
    if (nOld == 1 && m_nQueryWork == 0)
        return bCommit ? Commit() : Rollback();
    return PimoResult::SUCCESS;
}

PimoResult QELDbSession::EndIdleWork(bool bCommit)
{
    if (m_nQueryWork == 0 && m_nUpdateWork == 0)
        return bCommit ? Commit() : Rollback();
    return PimoResult::SUCCESS;
}

LythString QELDbSession::ErrorText(int nCode) const
{
    // Every failure of the session and its cursors is told through here.
    if (nCode == CODE_LOST_CONTACT && m_bLoggedOn)
        m_bLost = true;
    char szText[ERROR_TEXT_BYTES];
    szText[0] = '\0';
    adu_error_text(&m_lda, nCode, szText, sizeof(szText));
    szText[sizeof(szText) - 1] = '\0';
    return LythString(szText);
}

PimoResult QELDbSession::FormatError() const
{
    return FormatError(m_lda.rc);
}

PimoResult QELDbSession::FormatError(int nCode) const
{
    return DatabaseFailure(ErrorText(nCode));
}

PimoResult QELDbSession::DatabaseFailure(const LythString& strDetail)
{
    LythString strFormat;
    LythString strText;
    if (strFormat.LoadMessage(1, "QELW", 1))
        strText.Format(strFormat.GetString(), strDetail.GetString());
    else
        strText = strDetail;   // without the message file the database's text still tells
    PimoResult result;
    result.SetFailure(strText, 1, 0);
    return result;
}

PimoResult QELDbSession::NoSessionFailure()
{
    AduLogonArea lda;
    memset(&lda, 0, sizeof(lda));
    char szText[ERROR_TEXT_BYTES];
    szText[0] = '\0';
    adu_error_text(&lda, CODE_NOT_LOGGED_ON, szText, sizeof(szText));
    szText[sizeof(szText) - 1] = '\0';
    return DatabaseFailure(LythString(szText));
}
