// Captures what the process writes to the debug output while it lives (a
// test helper; test programs of other modules include it too).
//
// OutputDebugString raises the debug-print exception before it passes the
// text to a debugger; a first vectored exception handler sees it in every
// module of the process and records the text.  One capture at a time.
#ifndef DEBUGCAPTURE_H
#define DEBUGCAPTURE_H

#include <windows.h>
#include <string>

class DebugCapture {
public:
    DebugCapture()
    {
        s_text = &m_text;
        m_handler = AddVectoredExceptionHandler(1, &DebugCapture::OnException);
    }
    ~DebugCapture()
    {
        RemoveVectoredExceptionHandler(m_handler);
        s_text = nullptr;
    }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // Everything written so far, in order.
    const std::string& Text() const { return m_text; }

private:
    static LONG CALLBACK OnException(EXCEPTION_POINTERS* ep)
    {
        const EXCEPTION_RECORD* rec = ep->ExceptionRecord;
        if (rec->ExceptionCode != DBG_PRINTEXCEPTION_C || rec->NumberParameters < 2 || !s_text)
            return EXCEPTION_CONTINUE_SEARCH;
        const char* text = (const char*)rec->ExceptionInformation[1];
        size_t n = (size_t)rec->ExceptionInformation[0];
        if (text && n > 0)
            s_text->append(text, n - 1);   // the count includes the terminator
        return EXCEPTION_CONTINUE_EXECUTION;
    }

    static inline std::string* s_text = nullptr;
    std::string m_text;
    PVOID m_handler = nullptr;
};

#endif
