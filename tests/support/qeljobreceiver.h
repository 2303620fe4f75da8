// A job-notification object as a program offers it to the console, for
// tests that receive the console's notifications: it records each one
// (unpacked with WelkJobNotifyUnpacker) and the logon texts it is handed.
#ifndef QELJOBRECEIVER_H
#define QELJOBRECEIVER_H

#include "qelgtest.h"

#include <oleauto.h>

#include <functional>
#include <string>
#include <vector>

// One received job notification.
struct Received {
    unsigned long jobId;
    unsigned long status;
    std::string date;
    std::string node;
    std::string output;
    unsigned long error;
};

// The status codes as the tests name them.
enum { kStarted = 2, kFailed = 5, kCompleted = 6, kExpired = 7, kIntermediate = 8 };

// Dispatch ids 1 JobNotification(VARIANT), 2 StatusChange(VARIANT), 3
// SetLogonInfoEx(seven texts), also by name.  Records what it gets; the
// hooks run inside the incoming call.  Owned by the test: COM never
// deletes it.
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
    // The status of the last notification of `jobId`; 0 when none came.
    unsigned long LastStatus(unsigned long jobId) const;
    // The output texts of every notification of `jobId`, joined in order.
    std::string Output(unsigned long jobId) const;

    std::vector<Received> received;
    std::vector<std::string> logonTexts;   // the texts of the last SetLogonInfoEx
    int logonCalls = 0;
    std::function<void(const Received&)> onNotification;
    std::function<void()> onLogon;

private:
    LONG m_refs = 1;
};

#endif
