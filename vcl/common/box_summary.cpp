#include "vcl/testing.h"

#include <utility>

namespace vcltest {

std::string ShownBox::Summary() const
{
    const char* kind = icon == BoxIcon::None ? "info" : icon == BoxIcon::Error ? "error" : "other";
    return caption + " | " + kind + " | " + text;
}

std::vector<std::string> BoxWatcher::TakeSummaries()
{
    std::vector<std::string> summaries;
    for (const ShownBox& box : Take()) summaries.push_back(box.Summary());
    return summaries;
}

} // namespace vcltest
