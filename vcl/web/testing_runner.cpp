// Asking the test runner for input (testing_runner.h).
#include "testing_runner.h"

#include "peers.h"

namespace vcltest {

int Drive(const char* operation, const std::string& text, double x, double y)
{
    const int result = vcltest_drive(operation, text.c_str(), x, y);
    DispatchWaitingEvents();
    return result;
}

} // namespace vcltest
