// How a backend sees message boxes for vcltest::BoxWatcher. Internal to the layer's testing
// code: each backend derives its own and makes it in WatchBoxes.
#pragma once

#include "vcl/testing.h"

#include <memory>
#include <vector>

namespace vcltest {

class BoxWatcher::Platform {
public:
    virtual ~Platform() = default;
    // What each box showed, in order, since Take last emptied it.
    std::vector<ShownBox> shown;
};

// Starts watching: from now on each box is read into shown and closed with closeKey.
std::unique_ptr<BoxWatcher::Platform> WatchBoxes(Key closeKey);

} // namespace vcltest
