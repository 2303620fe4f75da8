// The test harness itself: a test program whose own code faults ends at
// once with a failing status, also while another of its threads runs,
// instead of hanging until CTest's timeout.
#include "qelgtest.h"
#include "qeltestsupport.h"

#include <windows.h>

#include <string>

namespace {

// Longer than the probe needs by far, shorter than the test's timeout.
const DWORD kProbeEndMs = 30000;

// Runs the probe with args; false when it did not end in time (it is
// then ended).  *pdwStatus: its exit status.
bool RunProbe(const char* pszArgs, DWORD* pdwStatus)
{
    std::string line = "\"" + ProgramDirectory() + "crashprobe.exe.so\" " + pszArgs;
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi;
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "cannot start " << line;
        *pdwStatus = 0;
        return true;
    }
    DWORD dwWait = ::WaitForSingleObject(pi.hProcess, kProbeEndMs);
    DWORD dwStatus = 0;
    ::GetExitCodeProcess(pi.hProcess, &dwStatus);
    if (dwWait != WAIT_OBJECT_0)
        ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    *pdwStatus = dwStatus;
    return dwWait == WAIT_OBJECT_0;
}

TEST(CrashGuard, AFaultEndsTheProgramAtOnce)
{
    struct Case {
        const char* id;
        const char* args;
        DWORD status;   // 0: any failing status
    };
    const Case cases[] = {
        // The guard compiled into every test program ends it with 3.
        {"fault-in-own-code", "", 3},
        // Wine ends it itself: its crash debugger writes the backtrace
        // and shows no dialog (scripts/registry/winedbg.reg).
        {"fault-in-wine-code", "wine", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DWORD dwStatus = 0;
        ASSERT_TRUE(RunProbe(c.args, &dwStatus)) << "the faulting program hangs";
        if (c.status)
            EXPECT_EQ(c.status, dwStatus);
        else
            EXPECT_NE(0u, dwStatus);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
