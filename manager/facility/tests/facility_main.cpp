// Test program of the facility definition editor's model.
#include "qelgtest.h"
#include "fxinit.h"

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
