// The main of the GoogleTest programs that drive the layer: the application is started once
// for all tests and ended after them, on whichever backend the program is built for.
#include "vcl/testing.h"

#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
// A page has no exit status: the test runner is told how the tests went.
extern "C" void vcltest_report_status(int status);
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    vcltest::StartApplication();
    const int status = vcltest::StopApplication(RUN_ALL_TESTS());
#if defined(__EMSCRIPTEN__)
    vcltest_report_status(status);
#endif
    return status;
}
