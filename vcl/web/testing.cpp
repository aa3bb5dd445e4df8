// The layer's testing operations in a browser. The page's input comes from the test runner
// (a real Chromium driven over the DevTools protocol): each operation asks it for the input,
// waits until the browser has dispatched it, then delivers what the program's loop would.
#include "vcl/testing.h"

#include "vcl/application.h"

#include "box_platform.h"
#include "testing_platform.h"
#include "dom.h"
#include "peers.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

extern "C" {
int vcltest_drive(const char* operation, const char* text, double x, double y);
void vcltest_click_point(int node, double* out);
void vcltest_client_point(int form, double x, double y, double* out);
void vcltest_focus_at_end(int node);
int vcltest_select_all(int node);
int vcltest_focused_node();
void vcltest_caret(int node, int* out);
void vcltest_twin_set(const char* text, int anchor, int position);
char* vcltest_twin_take();
char* vcltest_read(int node, const char* what);
int vcltest_state(int node, const char* what);
int vcltest_memory_kib();
void vcltest_bounds(int node, int* out);
void vcltest_watch_boxes(const char* closeKey);
int vcltest_listen(int form);
char* vcltest_heard(int listener);
void vcltest_stop_listening(int listener);
void vcltest_finished(int status);
}

namespace vcltest {

namespace {

// Asks the runner for input (or a look at the page) and delivers the events it caused.
int Drive(const char* operation, const std::string& text = {}, double x = 0, double y = 0)
{
    const int result = vcltest_drive(operation, text.c_str(), x, y);
    DispatchWaitingEvents();
    return result;
}

// The runner's names for the keys (as a US keyboard has them).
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

// What the page says of a control's or a form's element.
template <class Object>
std::string Read(const Object& object, const char* what)
{
    return TakeDomText(vcltest_read(object.Peer().node, what));
}

// The box watcher that is armed, which the page tells of each box.
BoxWatcher::Platform* armedWatcher = nullptr;

class WebBoxes : public BoxWatcher::Platform {
public:
    explicit WebBoxes(Key closeKey)
    {
        armedWatcher = this;
        vcltest_watch_boxes(KeyName(closeKey));
    }
    ~WebBoxes() override
    {
        if (armedWatcher == this) {
            armedWatcher = nullptr;
            vcltest_watch_boxes("");
        }
    }
};

} // namespace

std::unique_ptr<BoxWatcher::Platform> WatchBoxes(Key closeKey)
{
    return std::make_unique<WebBoxes>(closeKey);
}

void StartApplication(const std::string& title)
{
    Application->Initialize();
    Application->SetTitle(title);
}

// A page has no exit status: the runner is told how the program went.
int StopApplication(int status)
{
    vcltest_finished(status);
    return status;
}

bool ShowAndWait(TForm& form)
{
    form.Show();
    Drive("settle");
    return Focused(form) != nullptr;
}

// A page is never minimised: it goes to the back (another tab in front) and comes back.
bool MinimiseAndRestore(TForm&)
{
    return Drive("hide-and-show") == 1;
}

void ProcessEvents()
{
    Drive("settle");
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

// The program's WebAssembly heap, and the page's script heap once collected where the engine
// tells it (Chromium; Firefox and WebKit tell neither a page nor a driver).
uint64_t MemoryKiB()
{
    return uint64_t(vcltest_memory_kib()) + uint64_t(std::max(Drive("script-heap"), 0));
}

// Nothing beside the program grows here that Linux or the browser would not grow for a user.
uint64_t OwnMemoryKiB()
{
    return MemoryKiB();
}

TControl* Focused(const TForm& form)
{
    const int node = vcltest_focused_node();
    for (const auto& control : form.Controls())
        if (control->Peer().node == node) return control.get();
    return nullptr;
}

std::string SelectedText(const TEdit& edit)
{
    return Read(edit, "selected");
}

bool IsDown(const TButton& button)
{
    return vcltest_state(button.Peer().node, "down") == 1;
}

bool IsBold(const TButton& button)
{
    return vcltest_state(button.Peer().node, "bold") == 1;
}

std::string Caption(const TButton& button)
{
    return Read(button, "caption");
}

std::string Caption(const TForm& form)
{
    return Read(form, "caption");
}

// An installed web app is called by its name; the page names its application so.
std::string TaskBarName(const TForm& form)
{
    return Read(form, "application");
}

// CSS pixels: 96 to the inch, whatever the screen; the browser scales them.
double ScreenDpi()
{
    return 96.0;
}

TBounds ClientBounds(const TForm& form)
{
    int bounds[4];
    vcltest_bounds(form.Peer().node, bounds);
    return {bounds[0], bounds[1], bounds[2], bounds[3]};
}

TBounds BoundsOf(const TControl& control)
{
    int bounds[4];
    vcltest_bounds(control.Peer().node, bounds);
    return {bounds[0], bounds[1], bounds[2], bounds[3]};
}

uint32_t ColourAt(const TForm& form, int x, int y)
{
    double point[2];
    vcltest_client_point(form.Peer().node, x, y, point);
    return uint32_t(Drive("colour", {}, point[0], point[1]));
}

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

// The page reads each box into the armed watcher as it opens.
extern "C" EMSCRIPTEN_KEEPALIVE void vcltest_box_shown(const char* caption, int error, const char* text, int buttons)
{
    if (vcltest::armedWatcher == nullptr) return;
    vcltest::armedWatcher->shown.push_back(
        {caption, error != 0 ? vcltest::BoxIcon::Error : vcltest::BoxIcon::None, text, buttons});
}
