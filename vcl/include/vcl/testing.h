// Driving the layer from tests, benchmarks and tools: the same typed operations on every
// platform, carried out with that platform's own events. Linked only by those programs.
//
// Keys and text reach the focused control as the platform's real key events, so the edit
// control's own editing, selection and change notification run as they do for a user; no
// text is ever set behind its back. Message boxes are modal: a BoxWatcher, armed before the
// action, reads each box as it appears and closes it with its OK button, so the action
// returns and the test reads what was shown.
#pragma once

#include "vcl/form.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vcltest {

// Starts the application for a test program (on Linux, Qt's offscreen platform unless the
// environment names another), titled `title`, with the toolkit's texts in Russian.
void StartApplication(const std::string& title);
// The title the GoogleTest programs that link vcl_testing_main start with: each such program
// defines it.
extern const char* const kTestApplicationTitle;
// Ends what StartApplication started, after the last form is gone, and returns the test
// program's `status` for it to end with: the toolkit's own resources are freed (and not
// reported as leaks). Where the toolkit cannot be closed (Qt's Wayland plugin can deadlock
// there), the program ends at once, with `status` all the same. A page has no exit status: in
// a browser the test runner is told `status` here.
int StopApplication(int status);

// Shows the form and waits until its window can take keys.
bool ShowAndWait(TForm& form);
// As the title bar's minimise button, and then the task bar's button, would: the window goes
// away and comes back, active. Returns whether it came back.
bool MinimiseAndRestore(TForm& form);
// Lets the platform deliver what is pending (queued events, paints).
void ProcessEvents();

enum class Key {
    Tab, BackTab, Space, Enter, KeypadEnter, Escape, Backspace, Delete, Home, End, Left, Right, LetterA,
    ShiftHome, ShiftEnd, ShiftLeft, ShiftRight, // extend the selection
    SelectAll,                                  // Ctrl+A
    PasteKey,                                   // Ctrl+V: the clipboard at the caret
};

// Into the control that has the focus.
void Type(const std::string& utf8);
void Press(Key key);
// Puts the text on the clipboard and pastes it over the whole text of the edit, with the
// platform's paste key; an empty text deletes the selection instead. One change.
void Paste(TEdit& edit, const std::string& utf8);
// Puts the text on the clipboard; an empty text leaves the clipboard empty.
void SetClipboard(const std::string& utf8);
// Gives the control the focus as a click would: the caret is placed, nothing is selected.
void Focus(TControl& control);
// The left mouse button pressed and released on the control.
void Click(TControl& control);

// Where an edit's caret is, and the other end of its selection (the caret's own place when
// nothing is selected), in UTF-16 units of its text. Read from the focused edit.
struct Caret {
    int anchor;
    int position;
};
Caret CaretOf(const TEdit& edit);

// A hidden edit box of the platform's own kind, for asking what a key does to a text: told a
// text and a caret, it takes the key (or the typed text, or the clipboard) as the real box
// would, and says what its text then is. Keys that no box of a form sees change nothing here:
// on every backend Tab and Shift+Tab (they move the focus); on Windows also Enter, keypad Enter
// and Escape, which the form's dialog manager takes before the box (Qt's and the page's boxes
// get those keys, and leave their text as it was).
class EditTwin {
public:
    EditTwin();
    ~EditTwin();
    EditTwin(const EditTwin&) = delete;
    EditTwin& operator=(const EditTwin&) = delete;

    std::string AfterTyping(const std::string& text, Caret caret, const std::string& typed);
    std::string AfterKey(const std::string& text, Caret caret, Key key);

    class Platform; // each backend's twin

private:
    std::unique_ptr<Platform> platform_;
};

// What a screen reader reads of a control: its accessible name and description.
std::string AccessibleName(const TControl& control);
std::string AccessibleDescription(const TControl& control);

// Hears what a form announces, as a screen reader receives it (on Windows, the live region's
// change event and, through oleacc, the name of the object it names).
class AnnouncementWatcher {
public:
    explicit AnnouncementWatcher(const TForm& form);
    ~AnnouncementWatcher();
    AnnouncementWatcher(const AnnouncementWatcher&) = delete;
    AnnouncementWatcher& operator=(const AnnouncementWatcher&) = delete;

    // What was announced since the last call, in order.
    std::vector<std::string> Take();

    class Platform; // each backend's way of hearing

private:
    std::unique_ptr<Platform> platform_;
};

// The memory the program holds, in KiB, as the platform best tells it: its peak resident set
// on Linux, its private bytes on Windows; in a browser its WebAssembly heap and, where the
// engine tells it (Chromium), the page's script heap once collected.
uint64_t MemoryKiB();

// What of that memory the program's own code answers for, in KiB: MemoryKiB(), except where the
// platform's own libraries keep growing beside a program that holds its memory flat (Windows
// programs under a Wine after 8): there, what the program's code has taken from the heap and
// not given back. A soak holds its growth to a share of MemoryKiB().
uint64_t OwnMemoryKiB();

// The control of form that has the keyboard focus, or nullptr.
TControl* Focused(const TForm& form);
std::string SelectedText(const TEdit& edit);
bool IsDown(const TButton& button);
bool IsBold(const TButton& button);
std::string Caption(const TButton& button);
std::string Caption(const TForm& form);
// What the task bar (or a minimised window) calls the program's window.
std::string TaskBarName(const TForm& form);
// The logical resolution of the screen forms are scaled for (96 is the design's).
double ScreenDpi();
// The window's client area, in pixels.
TBounds ClientBounds(const TForm& form);
// A control's place in its window's client area, in pixels.
TBounds BoundsOf(const TControl& control);
// The colour (0xRRGGBB) that the window shows at a point of its client area, in pixels,
// once everything pending is painted.
uint32_t ColourAt(const TForm& form, int x, int y);

// Colours a user may ask the system for, and each backend's way of asking for them while the
// window runs, as the user's own setting arrives:
//   Dark               Qt: a dark palette, as a dark desktop theme hands it to Qt; the page:
//                      the browser's dark colour scheme (Chromium)
//   HighContrastBlack  Qt: a high-contrast palette, white on black; Win32: Windows' High
//                      Contrast Black system colours, with the high-contrast flag; the page:
//                      forced colours, dark (Chromium, Firefox)
//   HighContrastWhite  the same, black on white (Win32: High Contrast White; the page: forced
//                      colours, light)
enum class ColourScheme { Default, Dark, HighContrastBlack, HighContrastWhite };
// The schemes this backend (and, in a browser, its engine's driver) can switch to.
std::vector<ColourScheme> OfferedColourSchemes();
// Switches to the scheme and returns once the window has been told of it; Default puts back
// the colours the program started with.
void UseColourScheme(ColourScheme scheme);

enum class BoxIcon { None, Error, Other };
struct ShownBox {
    std::string caption;
    BoxIcon icon;
    std::string text; // lines separated by "\n"
    int buttons;
    // "Kvotla | info | text" or "Kvotla | error | text": one line that reads well in a
    // failed comparison.
    std::string Summary() const;
};

class BoxWatcher {
public:
    // closeKey, Enter or Escape, is the key that closes each box.
    explicit BoxWatcher(Key closeKey = Key::Enter);
    ~BoxWatcher();
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    // What each box showed since the last call, in order.
    std::vector<ShownBox> Take();
    std::vector<std::string> TakeSummaries();

    class Platform; // each backend's way of seeing boxes

private:
    std::unique_ptr<Platform> platform_;
};

} // namespace vcltest
