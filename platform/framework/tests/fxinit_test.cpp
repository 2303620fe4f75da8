// The framework DLL loads as a Win32 module and its own Win32 imports work.
#include "qelgtest.h"
#include "fxinit.h"

TEST(FrameworkModule, InitCountsCallsInOneSharedState)
{
    int first = AfxFrameworkInit();
    EXPECT_EQ(first + 1, AfxFrameworkInit());
    EXPECT_NE(nullptr, GetModuleHandleA("framework.dll"));
}
