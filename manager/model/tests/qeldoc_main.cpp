// Test program of the trace manager's document: the framework, and COM on
// the main thread (the document's dispatch interface, the class lookup of
// its running-object registration).
#include "qelgtest.h"
#include "fxinit.h"

#include <ole2.h>

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    OleInitialize(nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    int nResult = RUN_ALL_TESTS();
    OleUninitialize();
    return nResult;
}
