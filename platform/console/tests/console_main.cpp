// Test program of the management console.  Started with
// --automation-receiver=PATH (as the console starts a notification program
// by automation) it plays that program instead of running the tests.
#include "qelgtest.h"

#include <objbase.h>
#include <string.h>

int AutomationReceiverMain(const char* resultPath);

int main(int argc, char** argv)
{
    const char kReceiver[] = "--automation-receiver=";
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], kReceiver, sizeof kReceiver - 1) == 0)
            return AutomationReceiverMain(argv[i] + sizeof kReceiver - 1);
    ::testing::InitGoogleTest(&argc, argv);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = RUN_ALL_TESTS();
    CoUninitialize();
    return status;
}
