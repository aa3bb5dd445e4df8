#include "vcl/message_box.h"

#include "vcl/application.h"
#include "vcl/dialogs.h"

#include <QApplication>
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

QString WithLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

void RunMessageBox(const QString& text, QMessageBox::Icon icon)
{
    CentredMessageBox box(icon, QString::fromStdString(Application->Title()), WithLineFeeds(text),
                          QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

void ShowMessage(const std::string& text)
{
    RunMessageBox(QString::fromStdString(text), QMessageBox::NoIcon);
}
