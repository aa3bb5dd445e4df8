// Keys, text, the clipboard and the mouse, in a browser: the runner's trusted input, each
// event delivered before the next.
#include "vcl/testing.h"

#include "testing_platform.h"

#include "vcl/edit.h"

#include "peers.h"
#include "testing_runner.h"

#include <cstdio>
#include <memory>

namespace vcltest {

const char* KeyName(Key key)
{
    switch (key) {
    case Key::Tab: return "Tab";
    case Key::BackTab: return "Shift+Tab";
    case Key::Space: return "Space";
    case Key::Enter: return "Enter";
    case Key::KeypadEnter: return "NumpadEnter";
    case Key::Escape: return "Escape";
    case Key::Backspace: return "Backspace";
    case Key::Delete: return "Delete";
    case Key::Home: return "Home";
    case Key::End: return "End";
    case Key::Left: return "ArrowLeft";
    case Key::Right: return "ArrowRight";
    case Key::LetterA: return "KeyA";
    case Key::ShiftHome: return "Shift+Home";
    case Key::ShiftEnd: return "Shift+End";
    case Key::ShiftLeft: return "Shift+ArrowLeft";
    case Key::ShiftRight: return "Shift+ArrowRight";
    case Key::SelectAll: return "Control+KeyA";
    case Key::PasteKey: return "Control+KeyV";
    }
    return "";
}


// One key at a time, each delivered before the next, as a user's keystrokes reach the program:
// each is a task of the browser's own, and the loop takes its event before the next one.
void Type(const std::string& utf8)
{
    for (size_t start = 0; start < utf8.size();) {
        size_t end = start + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
        Drive("type", utf8.substr(start, end - start));
        start = end;
    }
}

void Press(Key key)
{
    Drive("press", KeyName(key));
}

bool SelectWholeText(TEdit& edit)
{
    if (vcltest_select_all(edit.Peer().node) != 0) return true;
    std::fprintf(stderr, "vcltest: %s cannot take the focus (hidden?), so nothing can be pasted into it\n",
                 edit.Name().c_str());
    return false;
}

void PressIn(TEdit&, Key key)
{
    Press(key); // to the focused box, as the browser's keyboard gives it
}

void SetClipboard(const std::string& utf8)
{
    Drive("clipboard", utf8);
}

Caret CaretOf(const TEdit& edit)
{
    int caret[2] = {0, 0};
    vcltest_caret(edit.Peer().node, caret);
    return {caret[0], caret[1]};
}

// The page's side (testing.js) keeps the twin's input; nothing of it lives here.
class EditTwin::Platform {};

EditTwin::EditTwin() : platform_(std::make_unique<Platform>()) {}
EditTwin::~EditTwin() = default;

std::string EditTwin::AfterTyping(const std::string& text, Caret caret, const std::string& typed)
{
    vcltest_twin_set(text.c_str(), caret.anchor, caret.position);
    Type(typed);
    return TakeDomText(vcltest_twin_take());
}

std::string EditTwin::AfterKey(const std::string& text, Caret caret, Key key)
{
    vcltest_twin_set(text.c_str(), caret.anchor, caret.position);
    // Tab would take the focus out of the twin: in a window it moves the focus, and no box sees it.
    if (key != Key::Tab && key != Key::BackTab) Press(key);
    return TakeDomText(vcltest_twin_take());
}

void Focus(TControl& control)
{
    vcltest_focus_at_end(control.Peer().node);
    DispatchWaitingEvents();
}

void Click(TControl& control)
{
    double point[2];
    vcltest_click_point(control.Peer().node, point);
    Drive("click", {}, point[0], point[1]);
}

} // namespace vcltest
