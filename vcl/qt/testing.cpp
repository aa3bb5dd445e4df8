/*
 * Lets a test drive a real Qt window: start and stop the application, send keys, clicks and
 * clipboard text, then read back what the widgets, the accessible interfaces and the process
 * report. The Native functions fetch the Qt widget held by an object's peer, and the vcltest
 * functions act on that widget. Keys are translated by QtKey and sent by PressInto or TypeInto,
 * either to the focused widget or to one the caller picked. Announcements and message boxes are
 * recorded by event filters at the moment they are shown. StartApplication has to come first,
 * since Qt widgets need an application object.
 */
#include "vcl/testing.h"

#include "box_platform.h"
#include "testing_platform.h"

#include "vcl/testing_qt.h"

#include "vcl/application.h"

#include "accessibility.h"
#include "testing_colours.h"
#include "display.h"
#include "peers.h"
#include "widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <utility>

QWidget* NativeWindow(const TForm& form)
{
    // The peer keeps ownership; callers borrow the pointer and must not delete it.
    return form.Peer().window.get();
}

QWidget* NativeWidget(const TControl& control)
{
    return control.Peer().widget;
}

QLineEdit* NativeEdit(const TEdit& edit)
{
    // The cast is unchecked: it relies on an edit's peer holding a QLineEdit, and giving edits
    // another widget class would still compile here.
    return static_cast<QLineEdit*>(edit.Peer().widget);
}

QPushButton* NativeButton(const TButton& button)
{
    return static_cast<QPushButton*>(button.Peer().widget);
}

QStringList SummariesOf(vcltest::BoxWatcher& boxes)
{
    QStringList summaries;
    for (const std::string& summary : boxes.TakeSummaries()) summaries << QString::fromStdString(summary);
    return summaries;
}

QWidget* NativeAnnouncer(const TForm& form)
{
    return form.Peer().announcer;
}

namespace {
// Null until InstallTestMessageHandler stores the handler that the test's one replaced.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform says this each time a window's size hints change, hundreds of
// times in a soak: it is true and harmless, and it buries the line that matters.
const QLatin1String kKnownOffscreenNoise("This plugin does not support propagateSizeHints()");

// The match is on the word alone, in any case and at any severity, so a test that logs text
// containing "exception" through Qt is aborted too.
void TestMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("exception"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "FAIL: Qt reported an exception in its event loop: %s\n", qPrintable(message));
        // Aborting ends the process at once, so the run cannot go on to report success.
        std::abort();
    }
    // Only an exact match is dropped; the same words inside a longer message are passed on.
    if (message == kKnownOffscreenNoise) return;
    if (previousHandler) previousHandler(type, context, message);
}

// One test key can mean a key with a modifier held, so the two travel together.
struct QtKeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Turns a test key into Qt's key and modifiers: ShiftHome becomes Key_Home with ShiftModifier,
// SelectAll becomes Key_A with ControlModifier.
QtKeyPress QtKey(vcltest::Key key)
{
    using vcltest::Key;
    switch (key) {
    case Key::Tab: return {Qt::Key_Tab, {}};
    case Key::BackTab: return {Qt::Key_Backtab, {}};
    case Key::Space: return {Qt::Key_Space, {}};
    case Key::Enter: return {Qt::Key_Return, {}};
    case Key::KeypadEnter: return {Qt::Key_Enter, {}};
    case Key::Escape: return {Qt::Key_Escape, {}};
    case Key::Backspace: return {Qt::Key_Backspace, {}};
    case Key::Delete: return {Qt::Key_Delete, {}};
    case Key::Home: return {Qt::Key_Home, {}};
    case Key::End: return {Qt::Key_End, {}};
    case Key::Left: return {Qt::Key_Left, {}};
    case Key::Right: return {Qt::Key_Right, {}};
    case Key::LetterA: return {Qt::Key_A, {}};
    case Key::ShiftHome: return {Qt::Key_Home, Qt::ShiftModifier};
    case Key::ShiftEnd: return {Qt::Key_End, Qt::ShiftModifier};
    case Key::ShiftLeft: return {Qt::Key_Left, Qt::ShiftModifier};
    case Key::ShiftRight: return {Qt::Key_Right, Qt::ShiftModifier};
    case Key::SelectAll: return {Qt::Key_A, Qt::ControlModifier};
    case Key::PasteKey: return {Qt::Key_V, Qt::ControlModifier};
    }
    // Reached only for a value that none of the cases lists.
    return {Qt::Key_unknown, {}};
}

// A character as a keyboard delivers it: ASCII as its key, anything else as text alone, as
// an input method delivers it (no key is known for it).
void TypeInto(QWidget* widget, QChar character)
{
    // For example 'a' (0x61) goes as a key click, while U+0436 goes as an event that carries only
    // its text.
    if (character.unicode() < 0x80) QTest::keyClick(widget, char(character.unicode()));
    else QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

void PressInto(QWidget* widget, vcltest::Key key)
{
    const QtKeyPress press = QtKey(key);
    QTest::keyClick(widget, press.key, press.modifiers);
}

// The widget keys go to. Right after a message box closes, the activation is still on its
// way back to the window; a user's next key arrives after it, and so does the test's.
QWidget* FocusWidget()
{
    // The wait keeps processing events, which is what lets the activation arrive. After two
    // seconds without a focused widget the result is null.
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000)) return nullptr;
    return QApplication::focusWidget();
}
} // namespace

void InstallTestMessageHandler()
{
    // Call this once: a second call would store TestMessageHandler as its own predecessor, and
    // forwarding a message would then never end.
    previousHandler = qInstallMessageHandler(TestMessageHandler);
}

namespace vcltest {

void StartApplication(const std::string& title)
{
    // Tests need no display: Qt's offscreen platform, unless the environment names another
    // (the Wayland tier runs the same tests on a compositor).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before Initialize, so messages printed during start-up are filtered as well.
    InstallTestMessageHandler();
    Application->Initialize();
    Application->SetTitle(title);
    Application->SetToolkitLanguage("ru");
    // Needs the application to exist, because it reads and replaces the application's palette.
    UseColourSchemeOfTheEnvironment();
}

int StopApplication(int status)
{
    // The application is handed over here, so no widget or Qt call that needs it should follow.
    CloseDisplay(std::move(Application->Peer().ownApplication), status);
    return status;
}

// Returns false if the window is not active in time. On Wayland true means only that the window is
// exposed, not that it has the keyboard.
bool ShowAndWait(TForm& form)
{
    form.Show();
    // Wayland lets no client activate its own window; there the compositor decides.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return QTest::qWaitForWindowExposed(NativeWindow(form));
    return QTest::qWaitForWindowActive(NativeWindow(form));
}

bool MinimiseAndRestore(TForm& form)
{
    QWidget* window = NativeWindow(form);
    window->showMinimized();
    // On a timeout the function returns early and leaves the window as it is, without restoring
    // it.
    if (!QTest::qWaitFor([window] { return window->isMinimized(); }, 2000)) return false;
    window->showNormal();
    // The last wait is for activation, so it is asked for explicitly after the window is restored.
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void ProcessEvents()
{
    // Handles what is pending and returns; it does not wait for timers or events that come later.
    QApplication::processEvents();
}

void Type(const std::string& utf8)
{
    // The focus is looked up again for each character, so if one character moves it, the rest go
    // to the new widget.
    for (const QChar character : QString::fromStdString(utf8)) TypeInto(FocusWidget(), character);
}

void Press(Key key)
{
    PressInto(FocusWidget(), key);
}

void SetClipboard(const std::string& utf8)
{
    // Empty text empties the clipboard instead of placing an empty string on it.
    if (utf8.empty()) QApplication::clipboard()->clear();
    else QApplication::clipboard()->setText(QString::fromStdString(utf8));
}

Caret CaretOf(const TEdit& edit)
{
    const QLineEdit* line = NativeEdit(edit);
    const int position = line->cursorPosition();
    if (!line->hasSelectedText()) return {position, position};
    const int start = line->selectionStart(), end = line->selectionEnd();
    // The anchor is whichever end the cursor is not at. With 1 to 4 selected, a cursor at 1 gives
    // {4, 1} and a cursor at 4 gives {1, 4}.
    return {position == start ? end : start, position};
}

class EditTwin::Platform {
public:
    QLineEdit line; // never shown: keys are sent to it directly

    // The text goes in first because setText moves the cursor. A backward selection is a negative
    // length: anchor 5 and position 2 call setSelection(5, -3), which leaves the cursor at 2.
    void Set(const std::string& text, Caret caret)
    {
        line.setText(QString::fromStdString(text));
        if (caret.anchor == caret.position) line.setCursorPosition(caret.position);
        else line.setSelection(caret.anchor, caret.position - caret.anchor);
    }
};

EditTwin::EditTwin() : platform_(std::make_unique<Platform>()) {}
// Defined here, where Platform is complete, because unique_ptr needs the full type to delete it.
EditTwin::~EditTwin() = default;

// Gives the text a plain QLineEdit ends up with after the same typing. Text and caret are set anew
// on each call, so one call's edits do not carry into the next.
std::string EditTwin::AfterTyping(const std::string& text, Caret caret, const std::string& typed)
{
    platform_->Set(text, caret);
    for (const QChar character : QString::fromStdString(typed)) TypeInto(&platform_->line, character);
    return platform_->line.text().toStdString();
}

std::string EditTwin::AfterKey(const std::string& text, Caret caret, Key key)
{
    platform_->Set(text, caret);
    // Tab and BackTab move the focus and do not edit, so they are not sent and the text comes back
    // as it was set.
    if (key != Key::Tab && key != Key::BackTab) PressInto(&platform_->line, key);
    return platform_->line.text().toStdString();
}

std::string AccessibleName(const TControl& control)
{
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(NativeWidget(control));
    // A widget without an accessible interface gives an empty string, the same as an empty name.
    // Qt owns the interface, so it is not deleted.
    return object != nullptr ? object->text(QAccessible::Name).toStdString() : std::string();
}

std::string AccessibleDescription(const TControl& control)
{
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(NativeWidget(control));
    return object != nullptr ? object->text(QAccessible::Description).toStdString() : std::string();
}

// The announcer is a notification that is shown again with each announcement as its name
// (accessibility.h): that is what a screen reader speaks.
class AnnouncementWatcher::Platform : public QObject {
public:
    // The form must already have its announcer, as the filter is installed on it straight away.
    explicit Platform(const TForm& form) : announcer_(NativeAnnouncer(form)) { announcer_->installEventFilter(this); }
    ~Platform() override
    {
        // The QPointer turns null if the form's widget is destroyed before the watcher.
        if (announcer_) announcer_->removeEventFilter(this);
    }

    std::vector<std::string> heard;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The name is read while the Show event is being delivered, so each showing records the
        // text it had then, repeats included.
        if (event->type() == QEvent::Show)
            if (QAccessibleInterface* object = QAccessible::queryAccessibleInterface(watched))
                heard.push_back(object->text(QAccessible::Name).toStdString());
        // False lets the event go on to the announcer; the filter only listens.
        return false;
    }

private:
    QPointer<QWidget> announcer_;
};

AnnouncementWatcher::AnnouncementWatcher(const TForm& form) : platform_(std::make_unique<Platform>(form)) {}
AnnouncementWatcher::~AnnouncementWatcher() = default;

std::vector<std::string> AnnouncementWatcher::Take()
{
    // Pending events run first, so announcements still in the queue are counted. The exchange then
    // empties the list, and each announcement is returned once.
    QApplication::processEvents();
    return std::exchange(platform_->heard, {});
}

// VmHWM is the peak resident size, so the figure does not fall when memory is freed. From "VmHWM:
// 12345 kB" the label is cut off, the rest trimmed, and "12345" parsed. Zero means the file or the
// line could not be read.
uint64_t MemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toULongLong();
    return 0;
}

// Nothing beside the program grows here that Linux or the browser would not grow for a user.
uint64_t OwnMemoryKiB()
{
    return MemoryKiB();
}

bool SelectWholeText(TEdit& edit)
{
    QLineEdit* line = NativeEdit(edit);
    // The mouse reason matters: a QLineEdit selects its text by itself when focus arrives by Tab.
    line->setFocus(Qt::MouseFocusReason);
    line->selectAll();
    return true;
}

void PressIn(TEdit& edit, Key key)
{
    PressInto(NativeEdit(edit), key);
}

void Focus(TControl& control)
{
    QWidget* widget = NativeWidget(control);
    widget->setFocus(Qt::MouseFocusReason);
    // Clears a selection left from earlier, so the edit has only a caret.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->deselect();
}

void Click(TControl& control)
{
    // Without a position, QtTest clicks the middle of the widget.
    QTest::mouseClick(NativeWidget(control), Qt::LeftButton);
}

TControl* Focused(const TForm& form)
{
    QWidget* focus = FocusWidget();
    // Focus in another window, such as a message box, counts as no focused control on this form.
    if (focus == nullptr || focus->window() != NativeWindow(form)) return nullptr;
    for (const auto& control : form.Controls())
        if (control->Peer().widget == focus) return control.get();
    return nullptr;
}

std::string SelectedText(const TEdit& edit)
{
    return NativeEdit(edit)->selectedText().toStdString();
}

bool IsDown(const TButton& button)
{
    return NativeButton(button)->isDown();
}

bool IsBold(const TButton& button)
{
    // This is the resolved font, so boldness inherited from a parent counts too.
    return NativeButton(button)->font().bold();
}

std::string Caption(const TButton& button)
{
    return NativeButton(button)->text().toStdString();
}

std::string Caption(const TForm& form)
{
    return NativeWindow(form)->windowTitle().toStdString();
}

std::string TaskBarName(const TForm& form)
{
    return NativeWindow(form)->windowIconText().toStdString();
}

double ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, 96 dots per inch is assumed.
    return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

TBounds ClientBounds(const TForm& form)
{
    // For a top-level window, geometry leaves out the frame and is in screen coordinates.
    const QRect client = NativeWindow(form)->geometry();
    return {client.x(), client.y(), client.width(), client.height()};
}

TBounds BoundsOf(const TControl& control)
{
    // Relative to the parent widget, unlike ClientBounds.
    const QRect bounds = NativeWidget(control)->geometry();
    return {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
}

uint32_t ColourAt(const TForm& form, int x, int y)
{
    // The window is rendered into an image, so other windows covering it do not matter.
    const QImage image = NativeWindow(form)->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // Maps logical coordinates to image pixels, cutting off fractions: at ratio 1.5, (10, 7) reads
    // pixel (15, 10). The mask drops alpha, so 0xFF112233 becomes 0x112233.
    return image.pixelColor(QPoint(int(x * ratio), int(y * ratio))).rgb() & 0xFFFFFFu;
}

// Sees each box as it is shown, before its modal loop starts, and has the close key arrive
// inside that loop.
class QtBoxes : public QObject, public BoxWatcher::Platform {
public:
    // Filtering on the application object sees boxes whoever opens them. Only the key is kept; its
    // modifiers are not.
    explicit QtBoxes(Key closeKey) : closeKey_(QtKey(closeKey).key) { qApp->installEventFilter(this); }
    ~QtBoxes() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                // Warning, information and question icons all become Other.
                const BoxIcon icon = box->icon() == QMessageBox::NoIcon     ? BoxIcon::None
                                     : box->icon() == QMessageBox::Critical ? BoxIcon::Error
                                                                            : BoxIcon::Other;
                shown.push_back({box->windowTitle().toStdString(), icon, box->text().toStdString(),
                                 int(box->buttons().size())});
                // Turns null if the box is gone before the queued key is due.
                QPointer<QMessageBox> guard(box);
                QMetaObject::invokeMethod(
                    box, [guard, key = closeKey_] { if (guard) QTest::keyClick(guard.data(), key); },
                    Qt::QueuedConnection);
            }
        }
        // The base filter returns false, so the box still gets its Show event.
        return QObject::eventFilter(watched, event);
    }

private:
    Qt::Key closeKey_;
};

std::unique_ptr<BoxWatcher::Platform> WatchBoxes(Key closeKey)
{
    // Watching lasts as long as the returned object lives.
    return std::make_unique<QtBoxes>(closeKey);
}

} // namespace vcltest
