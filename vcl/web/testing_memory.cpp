// The program's memory as a soak reads it (vcl/testing.h), in a browser.
#include "vcl/testing.h"

#include "testing_runner.h"

#include <algorithm>

namespace vcltest {

// The program's WebAssembly heap, and the page's script heap once collected where the engine
// tells it (Chromium; Firefox and WebKit tell neither a page nor a driver).
uint64_t MemoryKiB()
{
    return uint64_t(vcltest_memory_kib()) + uint64_t(std::max(Drive("script-heap"), 0));
}

// Nothing beside the program grows here that Linux or the browser would not grow for a user.
uint64_t OwnMemoryKiB()
{
    return MemoryKiB();
}

} // namespace vcltest
