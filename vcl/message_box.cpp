#include "vcl/message_box.h"

#include "vcl/application.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace {

// QMessageBox settles its size only as it is shown, so centring has to wait until then.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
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

void RunMessageBox(const QString& text, QMessageBox::Icon icon)
{
    // The window that was active gets the keyboard back once the box is closed, even where
    // no window manager hands it back (the offscreen platform, bare X servers).
    const QPointer<QWidget> previous = OwnerWindow();
    CentredMessageBox box(icon, QString::fromStdString(Application->Title()), WithLineFeeds(text),
                          QMessageBox::Ok, previous);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (previous) previous->activateWindow();
}
