// The keys as the Qt backend's testing code sends them, and the widget they go to. Internal to
// that code (testing_keys.cpp).
#pragma once

#include "vcl/testing.h"

#include <Qt>

class QWidget;

namespace vcltest {

struct QtKeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
QtKeyPress QtKey(Key key);

// The widget keys go to. Right after a message box closes, the activation is still on its
// way back to the window; a user's next key arrives after it, and so does the test's.
QWidget* FocusWidget();

} // namespace vcltest
