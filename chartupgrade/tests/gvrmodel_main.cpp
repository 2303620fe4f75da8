// Test program of the chart document and the upgrade tool.
#include "qelgtest.h"
#include "fxinit.h"
#include "gorva.h"

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    GorvaInit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
