// Recording stand-ins for QELApp's message and log helpers (see
// qelseamfakes.h).  They show nothing and load no message text: they record
// the call and answer the next queued button.
#include "qelseamfakes.h"

#include "qelapp.h"

#include <deque>

namespace {

std::vector<QELSeamMessage> g_messages;
std::vector<std::string> g_logLines;
std::deque<int> g_answers;

int Answer()
{
    if (g_answers.empty())
        return IDOK;
    int n = g_answers.front();
    g_answers.pop_front();
    return n;
}

}  // namespace

void QELSeam::Reset()
{
    g_messages.clear();
    g_logLines.clear();
    g_answers.clear();
}

const std::vector<QELSeamMessage>& QELSeam::Messages()
{
    return g_messages;
}

const std::vector<std::string>& QELSeam::LogLines()
{
    return g_logLines;
}

std::vector<unsigned> QELSeam::MessageNumbers()
{
    std::vector<unsigned> numbers;
    for (const QELSeamMessage& m : g_messages)
        if (m.kind != QELSeamMessage::Text)
            numbers.push_back(m.number);
    return numbers;
}

void QELSeam::PushAnswer(int nAnswer)
{
    g_answers.push_back(nAnswer);
}

int QELApp::DisplayMessage(UINT nMessage, UINT nStyle, ...)
{
    g_messages.push_back({QELSeamMessage::Message, nMessage, nStyle, std::string(), std::string()});
    return Answer();
}

int QELApp::DisplayMessageResult(UINT nMessage, const PimoResult& result, UINT nStyle, ...)
{
    g_messages.push_back({QELSeamMessage::MessageResult, nMessage, nStyle,
                          result.GetErrorText().GetString(), std::string()});
    return Answer();
}

int QELApp::DisplayText(const LythString& strText)
{
    g_messages.push_back({QELSeamMessage::Text, 0, 0, std::string(), strText.GetString()});
    return Answer();
}

void QELApp::LogText(const LythString& strText)
{
    g_logLines.push_back(strText.GetString());
}
