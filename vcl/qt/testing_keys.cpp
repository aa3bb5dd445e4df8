// Keys, text, the clipboard and the mouse, on Qt: QtTest's key and mouse events to the widget
// that has the focus, so the line edit's own editing runs as for a user.
#include "vcl/testing.h"

#include "testing_keys.h"
#include "testing_platform.h"

#include "vcl/testing_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace vcltest {

// Both Shift and Control combinations are folded into single test keys, so callers get the
// modifiers from here and must pass them on with the key.
QtKeyPress QtKey(Key key)
{
    switch (key) {
    case Key::Tab: return {Qt::Key_Tab, {}};
    case Key::BackTab: return {Qt::Key_Backtab, {}};
    case Key::Space: return {Qt::Key_Space, {}};
    // Qt tells the main Return key from the keypad's Enter, hence two entries.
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
    // A value outside the listed keys becomes an unknown key without modifiers.
    return {Qt::Key_unknown, {}};
}

QWidget* FocusWidget()
{
    // Returns at once if some widget already has the focus; otherwise events are processed for up
    // to two seconds, and null means none got it.
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000)) return nullptr;
    return QApplication::focusWidget();
}

namespace {

// A character as a keyboard delivers it: ASCII as its key, anything else as text alone, as
// an input method delivers it (no key is known for it).
void TypeInto(QWidget* widget, QChar character)
{
    // The limit is the end of ASCII: 'z' (0x7A) is clicked as a key, while U+00E9 is sent as text
    // with an unknown key.
    if (character.unicode() < 0x80) QTest::keyClick(widget, char(character.unicode()));
    else QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

void PressInto(QWidget* widget, vcltest::Key key)
{
    const QtKeyPress press = QtKey(key);
    // Leaving out the modifiers would turn SelectAll into a typed letter and ShiftLeft into a
    // plain caret move.
    QTest::keyClick(widget, press.key, press.modifiers);
}

} // namespace

void Type(const std::string& utf8)
{
    // The UTF-8 is decoded before the loop, so a letter of several bytes is not split into bytes.
    for (const QChar character : QString::fromStdString(utf8)) TypeInto(FocusWidget(), character);
}

void Press(Key key)
{
    PressInto(FocusWidget(), key);
}

void SetClipboard(const std::string& utf8)
{
    if (utf8.empty()) QApplication::clipboard()->clear();
    else QApplication::clipboard()->setText(QString::fromStdString(utf8));
}

// Returns the fixed end and the moving end of the selection; both are the cursor position when
// nothing is selected.
Caret CaretOf(const TEdit& edit)
{
    const QLineEdit* line = NativeEdit(edit);
    const int position = line->cursorPosition();
    if (!line->hasSelectedText()) return {position, position};
    const int start = line->selectionStart(), end = line->selectionEnd();
    // A cursor at the start means the selection was made backwards, so the anchor is the end:
    // selecting from 6 back to 2 gives {6, 2}.
    return {position == start ? end : start, position};
}

class EditTwin::Platform {
public:
    QLineEdit line; // never shown: keys are sent to it directly

    void Set(const std::string& text, Caret caret)
    {
        line.setText(QString::fromStdString(text));
        // Equal ends mean a bare caret. Otherwise the signed difference keeps the direction: {2,
        // 6} selects 4 characters forwards, {6, 2} selects -4.
        if (caret.anchor == caret.position) line.setCursorPosition(caret.position);
        else line.setSelection(caret.anchor, caret.position - caret.anchor);
    }
};

EditTwin::EditTwin() : platform_(std::make_unique<Platform>()) {}
EditTwin::~EditTwin() = default;

std::string EditTwin::AfterTyping(const std::string& text, Caret caret, const std::string& typed)
{
    platform_->Set(text, caret);
    // Keys go straight to the twin's hidden line, not through FocusWidget, so the window under
    // test keeps its focus.
    for (const QChar character : QString::fromStdString(typed)) TypeInto(&platform_->line, character);
    return platform_->line.text().toStdString();
}

std::string EditTwin::AfterKey(const std::string& text, Caret caret, Key key)
{
    platform_->Set(text, caret);
    // The other keys, among them Enter and Escape, are sent, whether or not they change the text.
    if (key != Key::Tab && key != Key::BackTab) PressInto(&platform_->line, key);
    return platform_->line.text().toStdString();
}

bool SelectWholeText(TEdit& edit)
{
    QLineEdit* line = NativeEdit(edit);
    line->setFocus(Qt::MouseFocusReason);
    line->selectAll();
    // No step here reports failure, so the result is always true.
    return true;
}

void PressIn(TEdit& edit, Key key)
{
    // Goes to this edit whether or not it has the focus, unlike Press.
    PressInto(NativeEdit(edit), key);
}

void Focus(TControl& control)
{
    QWidget* widget = NativeWidget(control);
    widget->setFocus(Qt::MouseFocusReason);
    // Controls that are not line edits fail the cast and are only focused.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->deselect();
}

void Click(TControl& control)
{
    QTest::mouseClick(NativeWidget(control), Qt::LeftButton);
}

} // namespace vcltest
