#include "box_platform.h"

#include <utility>

namespace vcltest {

std::string ShownBox::Summary() const
{
    const char* kind = icon == BoxIcon::None ? "info" : icon == BoxIcon::Error ? "error" : "other";
    return caption + " | " + kind + " | " + text;
}

BoxWatcher::BoxWatcher(Key closeKey) : platform_(WatchBoxes(closeKey)) {}

BoxWatcher::~BoxWatcher() = default;

std::vector<ShownBox> BoxWatcher::Take()
{
    return std::exchange(platform_->shown, {});
}

std::vector<std::string> BoxWatcher::TakeSummaries()
{
    std::vector<std::string> summaries;
    for (const ShownBox& box : Take()) summaries.push_back(box.Summary());
    return summaries;
}

} // namespace vcltest
