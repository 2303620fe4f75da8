// The console job automation object "ArduneQvxJob" and its class factory:
// a client creates one per operation, fills it and commits it (a new job),
// or initialises it with a committed job's id to delete that job.
#ifndef CONSOLEJOBOBJECT_H
#define CONSOLEJOBOBJECT_H

#include "consoleconfig.h"
#include "consoledispatch.h"
#include "consolejobspec.h"
#include "consolejobtable.h"

#include <objbase.h>

// Methods (each answers TRUE or FALSE):
//   Initialize(long id, BOOL batch, BOOL read-only)   id 0: a new job; else
//                               the committed job of that id (for DeleteJob)
//   SetDestinationsEx(BSTR "NODE", VARIANT destinations)
//                               a 2 x n array of texts: for each destination
//                               its node and its parameter text
//   SetScript(BSTR path, VARIANT input files)   VT_EMPTY or one input file
//   SetJobName(BSTR), SetSchedule(BSTR schedule string)
//   SetNotificationObjectProgID(BSTR)
//   SetCredentials(BSTR user, BSTR password)    accepted; every job runs as
//                               the console's own user, so nothing is kept
//   Commit(long* id)            the new job's id (0 on FALSE)
//   DeleteJob()                 deletes the job this object stands for
//
//     fresh --Initialize(0)--> draft --Commit--> committed(id) --DeleteJob--> fresh
//       |                                                           ^
//       +--Initialize(id of a job)--> attached(id) --DeleteJob------+
//
// Set... and Commit answer FALSE outside the draft state, Initialize outside
// the fresh state, DeleteJob unless committed or attached.
class ConsoleJobObject : public ConsoleDispatch {
public:
    ConsoleJobObject(const ConsoleConfig& config, ConsoleJobTable& table);

protected:
    // Letting go of a committed job object releases the job's notifications.
    ~ConsoleJobObject() override;

    HRESULT Call(DISPID id, const std::vector<const VARIANT*>& args, bool* result,
                 UINT* argError) override;

private:
    enum State { kFresh, kDraft, kCommitted, kAttached };

    HRESULT Initialize(const std::vector<const VARIANT*>& args, bool* result, UINT* argError);
    HRESULT SetDestinations(const std::vector<const VARIANT*>& args, bool* result,
                            UINT* argError);
    HRESULT SetScript(const std::vector<const VARIANT*>& args, bool* result, UINT* argError);
    HRESULT SetText(DISPID id, const std::vector<const VARIANT*>& args, bool* result,
                    UINT* argError);
    HRESULT Commit(const std::vector<const VARIANT*>& args, bool* result, UINT* argError);

    const ConsoleConfig& m_config;
    ConsoleJobTable& m_table;
    State m_state = kFresh;
    unsigned long m_id = 0;           // kCommitted, kAttached
    ConsoleJobSpec m_spec;            // kDraft
    bool m_hasScript = false;
    std::string m_inputPath;          // workstation path of the input file, or empty
};

// The class object of "ArduneQvxJob": each CreateInstance gives a fresh job
// object.  Static lifetime; reference counting is a no-op.
class ConsoleJobFactory : public IClassFactory {
public:
    ConsoleJobFactory(const ConsoleConfig& config, ConsoleJobTable& table);

    HRESULT WINAPI QueryInterface(REFIID iid, void** out) override;
    ULONG WINAPI AddRef() override;
    ULONG WINAPI Release() override;
    HRESULT WINAPI CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT WINAPI LockServer(BOOL lock) override;

private:
    const ConsoleConfig& m_config;
    ConsoleJobTable& m_table;
};

#endif
