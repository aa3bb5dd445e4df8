#include "vcl/widgets.h"

#include "vcl/virtual_keys.h"

#include <QFocusEvent>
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

void EditWidget::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // QLineEdit selects all only for Tab and shortcuts; the window also wants it when it
    // opens and when it comes back to the front. A click places the cursor instead, and
    // a closing context menu leaves the selection alone.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

ShapeWidget::ShapeWidget(int penWidth, QWidget* parent) : QWidget(parent), penWidth_(penWidth)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    // The pen lies wholly inside the bounds: fill black, then the white inside, if any is
    // left. A shape thinner than twice its pen is black throughout.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect inside = rect().adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_);
    if (inside.isValid()) painter.fillRect(inside, Qt::white);
}

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    const bool space = event->key() == Qt::Key_Space;
    if (!event->isAutoRepeat() && keyDown) {
        uint16_t key = VirtualKeyFromQt(event->key());
        keyDown(key, ShiftStateFromQt(event->modifiers()));
    }
    if (space) {
        event->accept();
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
