#include "message_box.h"

#include "display.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QPointer>
#include <QScreen>

namespace {

// The frame the window manager has put around a window: none until it is mapped.
QMargins FrameOf(const QWidget* window)
{
    if (window == nullptr) return {};
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// QMessageBox settles its size only as it is shown, so centring has to wait until then. The
// box is centred whole, frame included, and is wide enough for its caption to show whole in
// the title bar beside the window manager's buttons.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, text, QMessageBox::Ok, owner), ownerFrame_(FrameOf(owner))
    {
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            // Title bars use a font of the window manager's; twice the width in ours, plus
            // room for three buttons and the menu, is enough on the common ones.
            const int buttons = QFontMetrics(font()).height() * 8;
            const int width = 2 * QFontMetrics(font()).horizontalAdvance(caption) + buttons;
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                          grid->columnCount());
        }
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        Centre();
    }

private:
    void Centre()
    {
        const QScreen* screen = this->screen();
        if (screen == nullptr) return;
        const QMargins margins = FrameMargins();
        QRect frame = geometry().marginsAdded(margins);
        frame.moveCenter(screen->availableGeometry().center());
        // The client area's place, not the frame's: Qt then asks the window manager to keep
        // the client exactly there (static gravity), and the frame falls where it should.
        setGeometry(frame.marginsRemoved(margins));
    }

    QMargins FrameMargins()
    {
        if (const QMargins own = FrameOf(this); !own.isNull()) return own;
        // Not mapped yet: ask the window manager what frame a dialog gets (it may differ
        // from the owner's), else go by the owner's.
        const QMargins asked = FrameBeforeMapping(this);
        return asked.isNull() ? ownerFrame_ : asked;
    }

    QMargins ownerFrame_;
};

// The window a box belongs to: the active one, or, while the activation is still on its way
// back from a box that just closed, the program's visible window.
QWidget* OwnerWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && qobject_cast<QMessageBox*>(active) == nullptr) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<QMessageBox*>(window) == nullptr) return window;
    return nullptr;
}

QString WithLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

void RunMessageBox(const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    // The window that was active gets the keyboard back once the box is closed, even where
    // no window manager hands it back (the offscreen platform, bare X servers).
    const QPointer<QWidget> previous = OwnerWindow();
    CentredMessageBox box(icon, caption, WithLineFeeds(text), previous);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (previous) previous->activateWindow();
}
