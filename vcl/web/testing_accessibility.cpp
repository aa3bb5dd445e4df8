// What a screen reader reads and hears of the page: its elements' accessible names and its
// live region, as the accessibility tree exposes them.
#include "vcl/testing.h"

#include "peers.h"
#include "testing_runner.h"

#include <memory>
#include <sstream>

namespace vcltest {

std::string AccessibleName(const TControl& control)
{
    return Read(control, "name");
}

std::string AccessibleDescription(const TControl& control)
{
    return Read(control, "description");
}

// The form's live region, as the accessibility tree exposes it: each text put in it.
class AnnouncementWatcher::Platform {
public:
    explicit Platform(const TForm& form) : listener(vcltest_listen(form.Peer().node)) {}
    ~Platform() { vcltest_stop_listening(listener); }
    const int listener;
};

AnnouncementWatcher::AnnouncementWatcher(const TForm& form) : platform_(std::make_unique<Platform>(form)) {}
AnnouncementWatcher::~AnnouncementWatcher() = default;

std::vector<std::string> AnnouncementWatcher::Take()
{
    std::vector<std::string> heard;
    std::istringstream lines(TakeDomText(vcltest_heard(platform_->listener)));
    for (std::string line; std::getline(lines, line);) heard.push_back(line);
    return heard;
}

} // namespace vcltest
