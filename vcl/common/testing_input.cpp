// The input the layer's testing code drives the same way on every backend, over what each
// backend gives it (testing_platform.h).
#include "testing_platform.h"

namespace vcltest {

// A paste over the whole text, as a user replaces a box's text: an empty one is a Delete
// (there is nothing to paste), any other goes through the clipboard and the paste key.
void Paste(TEdit& edit, const std::string& utf8)
{
    if (!SelectWholeText(edit)) return;
    if (utf8.empty()) {
        PressIn(edit, Key::Delete);
        return;
    }
    SetClipboard(utf8);
    PressIn(edit, Key::PasteKey);
}

} // namespace vcltest
