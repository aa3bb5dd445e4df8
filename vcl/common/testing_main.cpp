// The main of the GoogleTest programs that drive the layer: the application is started once
// for all tests and ended after them, on whichever backend the program is built for.
#include "vcl/testing.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    vcltest::StartApplication(vcltest::kTestApplicationTitle);
    return vcltest::StopApplication(RUN_ALL_TESTS());
}
