#include "widgets.h"

#include "virtual_keys.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <limits>

namespace {
// Past this many characters of edits the undo history is dropped: room for plenty of typing
// to undo, while a flood of long pastes costs no more than this.
const qsizetype kHistoryCharacters = 1 << 16;
} // namespace

EditWidget::EditWidget(const QString& text, QWidget* parent) : QLineEdit(text, parent), lastLength_(text.size())
{
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &EditWidget::CountHistory);
}

void EditWidget::CountHistory(const QString& text)
{
    historyCharacters_ += lastLength_ + text.size();
    lastLength_ = text.size();
    if (historyCharacters_ <= kHistoryCharacters || forgetPending_) return;
    // Not inside the change itself: the line edit is still finishing it.
    forgetPending_ = true;
    QMetaObject::invokeMethod(this, &EditWidget::ForgetHistory, Qt::QueuedConnection);
}

void EditWidget::ForgetHistory()
{
    forgetPending_ = false;
    historyCharacters_ = 0;
    // Setting the same text clears the history and raises no change; the cursor and the
    // selection are put back as they were.
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = int(selectedText().size());
    const QSignalBlocker quiet(this);
    setText(text());
    if (start < 0) setCursorPosition(cursor);
    else if (cursor == start) setSelection(start + length, -length);
    else setSelection(start, length);
}

ShapeWidget::ShapeWidget(int penWidth, QWidget* parent) : QWidget(parent), penWidth_(penWidth)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    // The pen lies wholly inside the bounds: fill with the pen, then the inside, if any is
    // left. A shape thinner than twice its pen is pen throughout. The pen is the colour of
    // text on the window and the fill a box's, from the palette: black and white as designed,
    // and whatever the user's theme (dark, high contrast) makes of them, so that a bar stands
    // out from the window as its text does.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::WindowText));
    const QRect inside = rect().adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_);
    if (inside.isValid()) painter.fillRect(inside, palette().color(QPalette::Base));
}

void ShapeWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(event);
}

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    const bool space = event->key() == Qt::Key_Space;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!event->isAutoRepeat() && keyDown) {
        uint16_t key = VirtualKeyFromQt(event->key());
        keyDown(key, ShiftStateFromQt(event->modifiers()));
    }
    if (space) {
        event->accept();
        return;
    }
    if (enter) {
        // A focused button is pressed by Enter on most desktops; Qt does so only for a
        // dialog's default button. Once per press, after the key-down handler.
        event->accept();
        if (!event->isAutoRepeat()) click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

FormWindow::FormWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      wayland_(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
{
}

void FormWindow::SetDesignedSize(QSize size)
{
    designed_ = size;
    if (wayland_) {
        setMinimumSize(size);
        resize(size);
    } else {
        setFixedSize(size);
    }
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (wayland_ || size() == designed_ || designed_.isEmpty()) return;
    // A window manager that passed on another program's resize request: ask for the
    // designed size back, once the present change is through.
    QMetaObject::invokeMethod(this, [this] { if (size() != designed_) resize(designed_); }, Qt::QueuedConnection);
}

void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        if (wayland_) backToNormal_ = true; // after the maximised frame is drawn, see paintEvent
        else QMetaObject::invokeMethod(this, [this] { showNormal(); }, Qt::QueuedConnection);
    }
}

void FormWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!backToNormal_) return;
    backToNormal_ = false;
    // Only the state: the compositor answers with a configure for the normal state, and Qt
    // then goes back to the normal size. A size of our own before that answer would be a
    // frame that does not fill the maximised state, which ends the connection.
    QMetaObject::invokeMethod(this, [this] { showNormal(); }, Qt::QueuedConnection);
}
