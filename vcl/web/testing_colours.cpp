// The colours a user asked for, in a browser: the colour schemes the engine's driver can ask
// the browser for while the page runs.
#include "vcl/testing.h"

#include "testing_runner.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vcltest {

// The runner's names for the schemes, as the engine's driver asks the browser for them; the
// driver answers which it can (a bit each, in this order).
constexpr std::pair<ColourScheme, const char*> kSchemeNames[] = {
    {ColourScheme::Dark, "dark"}, {ColourScheme::HighContrastBlack, "forced-dark"}, {ColourScheme::HighContrastWhite, "forced-light"}};

std::vector<ColourScheme> OfferedColourSchemes()
{
    const int offered = std::max(Drive("colour-schemes"), 0);
    std::vector<ColourScheme> schemes;
    for (size_t i = 0; i < std::size(kSchemeNames); ++i) {
        if (offered & (1 << i)) schemes.push_back(kSchemeNames[i].first);
    }
    return schemes;
}

void UseColourScheme(ColourScheme scheme)
{
    const char* name = "default";
    for (const auto& [known, its] : kSchemeNames) {
        if (known == scheme) name = its;
    }
    Drive("colour-scheme", name);
}

} // namespace vcltest
