// QELSeam over the framework's test hook and the debug output
// (qelseamhook.h).
#include "qelseamhook.h"

#include "qelseamfakes.h"

#include "fxole.h"
#include "fxtesthook.h"

std::vector<std::string>& HookLogLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void RecordLogLine(LPCSTR lpszText)
{
    HookLogLines().push_back(lpszText ? lpszText : "");
}

void QELSeam::Reset()
{
    FxTestHook::ClearRecords();
    HookLogLines().clear();
}

const std::vector<QELSeamMessage>& QELSeam::Messages()
{
    static std::vector<QELSeamMessage> messages;
    messages.clear();
    for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes())
        messages.push_back({QELSeamMessage::Text, 0, box.nType, std::string(), (LPCTSTR)box.strText});
    return messages;
}

const std::vector<std::string>& QELSeam::LogLines()
{
    return HookLogLines();
}

std::vector<unsigned> QELSeam::MessageNumbers()
{
    return {};
}

void QELSeam::PushAnswer(int nAnswer)
{
    FxTestHook::PushMessageBoxAnswer(nAnswer);
}
