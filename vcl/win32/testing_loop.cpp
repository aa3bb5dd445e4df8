// The program's own message loop as the testing code drives it (testing_loop.h).
#include "testing_loop.h"

#include <algorithm>
#include <cstdlib>

namespace vcltest {

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchToForms(message);
}

ULONGLONG TimeScale()
{
    static const ULONGLONG scale = [] {
        char text[8] = {};
        const DWORD length = GetEnvironmentVariableA("KVOTLA_TEST_TIME_SCALE", text, sizeof text);
        const int read = length > 0 && length < sizeof text ? std::atoi(text) : 1;
        return ULONGLONG(std::clamp(read, 1, 100));
    }();
    return scale;
}

HWND FocusWindow()
{
    PumpUntil([] { return GetFocus() != nullptr; });
    return GetFocus();
}

} // namespace vcltest
