// Message boxes as a test sees and closes them, in a browser (vcltest::BoxWatcher): the page
// tells the armed watcher of each box as it opens, and the runner closes it with the key.
#include "vcl/testing.h"

#include "box_platform.h"
#include "testing_runner.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace vcltest {

namespace {

// The box watcher that is armed, which the page tells of each box.
BoxWatcher::Platform* armedWatcher = nullptr;

class WebBoxes : public BoxWatcher::Platform {
public:
    explicit WebBoxes(Key closeKey)
    {
        armedWatcher = this;
        vcltest_watch_boxes(KeyName(closeKey));
    }
    ~WebBoxes() override
    {
        if (armedWatcher == this) {
            armedWatcher = nullptr;
            vcltest_watch_boxes("");
        }
    }
};

} // namespace

std::unique_ptr<BoxWatcher::Platform> WatchBoxes(Key closeKey)
{
    return std::make_unique<WebBoxes>(closeKey);
}

} // namespace vcltest

// The page reads each box into the armed watcher as it opens.
extern "C" EMSCRIPTEN_KEEPALIVE void vcltest_box_shown(const char* caption, int error, const char* text, int buttons)
{
    if (vcltest::armedWatcher == nullptr) return;
    vcltest::armedWatcher->shown.push_back(
        {caption, error != 0 ? vcltest::BoxIcon::Error : vcltest::BoxIcon::None, text, buttons});
}
