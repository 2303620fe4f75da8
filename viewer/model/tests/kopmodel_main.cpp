// Test program of the data viewer's model.
#include "qelgtest.h"

#include "kyfc.h"

int main(int argc, char** argv)
{
    KyfcInit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
