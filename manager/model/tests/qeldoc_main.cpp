// Test program of the trace manager's document: the framework, and COM on
// the main thread (the document's dispatch interface, the class lookup of
// its running-object registration).  With "--discovery-race <event>" it is
// instead one of the two trace managers of the shared-repository test.
#include "qelgtest.h"
#include "fxinit.h"

#include <ole2.h>

#include <string.h>

namespace qeltest {
int RunDiscoveryRace(const char* eventName);   // qeldocdiscovery_test.cpp
}

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    OleInitialize(nullptr);
    // Started by a test of its own as a second trace manager.
    if (argc == 3 && strcmp(argv[1], "--discovery-race") == 0) {
        int nFailures = qeltest::RunDiscoveryRace(argv[2]);
        OleUninitialize();
        return nFailures;
    }
    ::testing::InitGoogleTest(&argc, argv);
    int nResult = RUN_ALL_TESTS();
    OleUninitialize();
    return nResult;
}
