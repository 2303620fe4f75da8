// Test support of the console: calling automation objects the way a
// client's dispatch driver does (method looked up by name, arguments as the
// driver packs them: BSTR in, BSTR and long out by reference, VARIANT by
// value or by reference), the arrays a client hands over, a receiver object
// for job notifications, and a message pump with a bound.
#ifndef CONSOLECLIENT_H
#define CONSOLECLIENT_H

#include "qelgtest.h"

#include <oleauto.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Argument makers.  Text, Long, Bool and Value arguments are owned by the
// call (freed after it); the out and reference kinds point at the caller's
// storage.
VARIANT ArgTextValue(const char* text);          // null: a null BSTR ("no text")
VARIANT ArgLongValue(long value);
VARIANT ArgBoolValue(bool value);
VARIANT ArgOutText(BSTR* place);
VARIANT ArgOutLong(LONG* place);
VARIANT ArgVariantRef(VARIANT* place);

// A 2 x n array of (node, parameter text) pairs, elements VT_BSTR or
// VT_VARIANT holding BSTRs, as a VARIANT of VT_ARRAY | elementType.
VARIANT Destinations(const std::vector<std::pair<std::string, std::string>>& pairs,
                     VARTYPE elementType = VT_BSTR);
// A one-dimensional array of texts.
VARIANT TextVector(const std::vector<std::string>& texts, VARTYPE elementType = VT_BSTR);
// The texts of a VARIANT holding a one-dimensional array of VARIANT(BSTR);
// `vt` receives the VARIANT's type.
std::vector<std::string> TextsOf(const VARIANT& v, VARTYPE* vt = nullptr);
std::string Narrow(BSTR b);

// Calls method `name` of `object` as a method with `args` (in declaration
// order; the owned ones are freed).  Returns the HRESULT; `answer` gets the
// BOOL result.
HRESULT CallMethod(IDispatch* object, const char* name, std::vector<VARIANT> args,
                   bool* answer = nullptr);

// Pumps this thread's messages until `done` is true or `timeoutMs` passed.
// True when done.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// One received job notification.
struct Received {
    unsigned long jobId;
    unsigned long status;
    std::string date;
    std::string node;
    std::string output;
    unsigned long error;
};

// A notification object as a program offers it: dispatch ids 1
// JobNotification(VARIANT), 2 StatusChange(VARIANT), 3 SetLogonInfoEx(seven
// texts), also by name.  Records what it gets; the hooks run inside the
// incoming call.
class Receiver : public IDispatch {
public:
    Receiver() = default;
    virtual ~Receiver() = default;
    HRESULT WINAPI QueryInterface(REFIID iid, void** out) override;
    ULONG WINAPI AddRef() override;
    ULONG WINAPI Release() override;
    HRESULT WINAPI GetTypeInfoCount(UINT* count) override;
    HRESULT WINAPI GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT WINAPI GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT WINAPI Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                          EXCEPINFO*, UINT*) override;

    // The notifications of job `jobId`, in arrival order.
    std::vector<Received> Of(unsigned long jobId) const;
    // True once a notification of `jobId` with a final status (completed,
    // failed, expired) has arrived.
    bool Finished(unsigned long jobId) const;

    std::vector<Received> received;
    std::vector<std::string> logonTexts;   // the texts of the last SetLogonInfoEx
    int logonCalls = 0;
    std::function<void(const Received&)> onNotification;
    std::function<void()> onLogon;

private:
    LONG m_refs = 1;
};

// The status codes as the tests name them.
enum { kStarted = 2, kFailed = 5, kCompleted = 6, kExpired = 7, kIntermediate = 8 };

// A Unix path as a Windows path on drive Z:.
std::string WindowsPath(const std::string& unixPath);
// The directory of the running test program, as a Windows path.
std::string ProgramDirectory();

#endif
