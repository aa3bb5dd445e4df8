#include "vcl/widgets.h"

#include "vcl/virtual_keys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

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
