// TEdit: a one-line edit box.
//
// Its change notification follows three rules that the program's update logic relies on:
//   - OnChange runs after every change of the text, typed by the user or set by SetText;
//   - a text equal to the one the box already holds is no change: SetText with it, or a
//     keystroke that leaves the text as it was (a selected "0" typed over with "0"),
//     raises nothing;
//   - OnChange runs synchronously: when SetText returns, the handler has already run.
// A handler attached after the initial text was placed has not seen that text.
// Its whole text is selected at start (for the first box in the tab order) and whenever it
// is entered by Tab or Shift+Tab, so typing replaces it in a single change. A click places
// the caret; the window going to the back and coming to the front again, or a message box
// closing, leaves the caret and selection as they were.
// Texts are UTF-8.
//
// Where the platform's edit control slows down with its text's length, the box takes texts up
// to LongestText() characters: a paste or a keystroke that would make the text longer is
// refused whole (never cut, which could leave a different number) and the general error
// report says so; the text stays as it was. Texts the program sets are not bounded.
#pragma once

#include "vcl/control.h"

#include <cstddef>

class TEdit : public TControl {
public:
    TEdit(std::string name, std::unique_ptr<ControlPeer> peer);

    // The longest text a user can put in the box, in characters (UTF-16 units), or 0 when
    // the box takes any length.
    static size_t LongestText();

    std::string Text() const;
    void SetText(const std::string& text);

    TNotifyEvent OnChange;

private:
    // The backend's: puts a text in the control that differs from the one it holds.
    void PutText(const std::string& text);
    // The backend calls it whenever its control reports an edit or a text set, before the
    // report returns: runs OnChange unless the text is the one told last. The text is taken
    // before the handler runs, so that changes the handler makes compare against it.
    void TextReported();
    std::string told_; // the backend starts it with the control's first text
};
