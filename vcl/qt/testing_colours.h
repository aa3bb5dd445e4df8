// The colours a test program starts in, on Qt (testing_colours.cpp).
#pragma once

namespace vcltest {

// With KVOTLA_TEST_COLOURS set (dark, high-contrast-black, high-contrast-white), the
// application starts in that palette, as a desktop theme chosen before the program starts
// hands it over; StartApplication calls it.
void UseColourSchemeOfTheEnvironment();

} // namespace vcltest
