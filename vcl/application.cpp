#include "vcl/application.h"

#include "vcl/message_box.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdlib>

namespace {
TApplication theApplication;

bool EnvironmentHas(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
} // namespace

TApplication* const Application = &theApplication;

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (QApplication::instance() != nullptr) return;
    // The program takes no command line; Qt is given only the program's name, which also
    // names the window's instance for the window manager.
    static int argc = 1;
    static char name[] = "kvotla";
    static char* argv[] = {name, nullptr};
    ownApplication_ = std::make_unique<QApplication>(argc, argv);
    if (!title_.empty()) QApplication::setApplicationName(QString::fromStdString(title_));
}

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    // The application name becomes the window class the task bar groups by. The display
    // name is left alone: Qt would append it to every window's caption.
    if (QApplication::instance() != nullptr) QApplication::setApplicationName(QString::fromStdString(title));
}

void TApplication::SetDesktopEntry(const std::string& id)
{
    QGuiApplication::setDesktopFileName(QString::fromStdString(id));
}

void TApplication::SetIcon(const std::string& folder)
{
    // Read as PNG by name: left to guess the format, Qt would load every image plugin it
    // has (the SVG renderer among them) to ask each whether it can read the file.
    QIcon icon;
    const QDir images(QString::fromStdString(folder), QStringLiteral("*.png"));
    for (const QString& file : images.entryList(QDir::Files, QDir::Name))
        icon.addPixmap(QPixmap::fromImage(QImage(images.filePath(file), "PNG")));
    QApplication::setWindowIcon(icon);
}

void TApplication::AddForm(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    if (TForm* main = MainForm()) {
        main->Show();
        QApplication::exec();
    }
    // Widgets must go before the Qt application that they belong to.
    forms_.clear();
    ownApplication_.reset();
}

void TApplication::HandleException(const std::string& message)
{
    std::string shown = message;
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') shown += '.';
    RunMessageBox(QString::fromStdString(shown), QMessageBox::Critical);
}

std::string MissingDisplayReason()
{
    if (EnvironmentHas("QT_QPA_PLATFORM") || EnvironmentHas("DISPLAY") || EnvironmentHas("WAYLAND_DISPLAY"))
        return {};
    return "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}
