// The console's job notification: the one VARIANT that the management
// console hands to JobNotification for each state change of a job, its
// packer (used by the console) and its unpacker `WelkJobNotifyUnpacker`
// (used by whoever receives the notification).
//
// The layout, shared by every sender and receiver and described only here:
//
//   vt = VT_ARRAY | VT_VARIANT, one dimension, lower bound 0, exactly 7
//   elements, in this order:
//
//     index  vt        meaning
//     0      VT_BSTR   layout tag, exactly WELK_NOTIFY_TAG ("QvxJobNotification/1")
//     1      VT_I4     job id: the console's id of the job (the 32 bits of an
//                      unsigned number; never 0xFFFFFFFF)
//     2      VT_BSTR   date: local time of the state change, "YYYY-MM-DD HH:MM:SS"
//                      (sorts as text in time order)
//     3      VT_BSTR   node: the destination node the job ran on
//     4      VT_I4     status: console job status, WELK_STATUS_* below
//     5      VT_BSTR   output: the job's output since its previous notification
//                      (may be empty; line ends as the job wrote them)
//     6      VT_I4     error: 0, or a console error code for a job the
//                      console itself could not run
//
//   The unpacker also takes VT_UI4 for the three numbers and a null BSTR for
//   an empty text, and reads the array through one VT_BYREF | VT_VARIANT
//   level (as a dispatch call may pass it).  Anything else - another vt, a
//   wrong tag, another element count or lower bound, a job id of
//   0xFFFFFFFF - is a malformed notification.
//
// Texts cross the VARIANT as wide BSTRs and come out of the unpacker as
// narrow text in the program's code page (CP_ACP).
#ifndef WELKJOBNOTIFY_H
#define WELKJOBNOTIFY_H

#include <windows.h>
#include <oleauto.h>
#include <string>

#define WELK_NOTIFY_TAG "QvxJobNotification/1"
#define WELK_NOTIFY_ELEMENTS 7

// The job id of a malformed notification.
#define WELK_INVALID_JOB_ID 0xFFFFFFFFu

// Console job status codes.
enum WelkJobStatus {
    WELK_STATUS_NONE = 0,
    WELK_STATUS_SUBMITTED = 1,
    WELK_STATUS_STARTED = 2,
    WELK_STATUS_HOLDING = 3,
    WELK_STATUS_CANCELLED = 4,
    WELK_STATUS_FAILED = 5,
    WELK_STATUS_COMPLETED = 6,
    WELK_STATUS_EXPIRED = 7,
    WELK_STATUS_INTERMEDIATE = 8
};

// Packs one notification into `out` (which must not hold a value that needs
// clearing; it is overwritten).  Texts are narrow (CP_ACP); null pointers
// count as empty.  Returns S_OK with `out` holding the array described
// above (the caller owns it and frees it with VariantClear); E_INVALIDARG
// for job id 0xFFFFFFFF; E_OUTOFMEMORY when an allocation fails.  On
// failure `out` is VT_EMPTY.
HRESULT WelkPackJobNotification(VARIANT* out, unsigned long jobId, const char* date,
                                const char* node, unsigned long status, const char* output,
                                unsigned long error);

// Reads a notification VARIANT.  The unpacker copies everything it needs
// when it is built, so the VARIANT may be freed afterwards.  A malformed
// VARIANT gives job id WELK_INVALID_JOB_ID, status and error 0 and empty
// texts.  The text accessors return pointers into the unpacker, valid while
// it lives.
class WelkJobNotifyUnpacker {
public:
    explicit WelkJobNotifyUnpacker(const VARIANT& notification);

    unsigned long GetJobID() const { return m_jobId; }
    const char* GetDate() const { return m_date.c_str(); }
    const char* GetNode() const { return m_node.c_str(); }
    unsigned long GetStatus() const { return m_status; }
    const char* GetOutput() const { return m_output.c_str(); }
    // The output's length in bytes: more than strlen(GetOutput()) when the
    // output holds a NUL character.
    size_t GetOutputLength() const { return m_output.size(); }
    unsigned long GetError() const { return m_error; }

private:
    bool Unpack(const VARIANT& notification);

    unsigned long m_jobId;
    unsigned long m_status;
    unsigned long m_error;
    std::string m_date;
    std::string m_node;
    std::string m_output;
};

#endif
