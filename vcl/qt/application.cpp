#include "vcl/application.h"

#include "deferred_translator.h"
#include "display.h"
#include "message_box.h"
#include "peers.h"
#include "raw_icon.h"
#include "report_text.h"
#include "widgets.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>

void TApplication::Initialize()
{
    if (QApplication::instance() != nullptr) return;
    // The program takes no command line; Qt is given only the program's name, which also
    // names the window's instance for the window manager, and the platforms to try.
    static std::vector<std::string> arguments{"kvotla"};
    if (const QStringList order = PlatformOrder(); !order.isEmpty()) {
        arguments.push_back("-platform");
        arguments.push_back(order.join(QLatin1Char(';')).toStdString());
    }
    static std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    static int argc = int(arguments.size());
    LimitScreenScale();
    GuardDisplayFaults();
    peer_->ownApplication = std::make_unique<QApplication>(argc, argv.data());
    DisplayOpened();
    WatchForDestroyedWindows();
    if (!title_.empty()) QApplication::setApplicationName(QString::fromStdString(title_));
}

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    // Task bars that show the icon name, and minimised windows, say the title too.
    for (const auto& form : forms_) form->Peer().window->setWindowIconText(QString::fromStdString(title));
    // The application name becomes the window class the task bar groups by. The display
    // name is left alone: Qt would append it to every window's caption.
    if (QApplication::instance() != nullptr) QApplication::setApplicationName(QString::fromStdString(title));
}

void TApplication::SetToolkitLanguage(const std::string& language)
{
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") +
                         QString::fromStdString(language) + QStringLiteral(".qm");
    if (!QFile::exists(file)) return; // English stays
    auto translator = std::make_unique<DeferredTranslator>(file, QLocale(QString::fromStdString(language)));
    if (peer_->translator) QCoreApplication::removeTranslator(peer_->translator.get());
    QCoreApplication::installTranslator(translator.get());
    peer_->translator = std::move(translator);
}

void TApplication::SetDesktopEntry(const std::string& id)
{
    QGuiApplication::setDesktopFileName(QString::fromStdString(id));
}

void TApplication::SetIcon(const std::string& folder)
{
    QApplication::setWindowIcon(RawPixelIcon(QString::fromStdString(folder)));
}

void TApplication::Run()
{
    if (TForm* main = MainForm()) {
        main->Show();
        QApplication::exec();
    }
    // Widgets must go before the Qt application that they belong to.
    forms_.clear();
    CloseDisplay(std::move(peer_->ownApplication), 0);
}

void TApplication::HandleException(const std::string& message)
{
    RunMessageBox(QString::fromStdString(title_), QString::fromStdString(ErrorReportText(message)), QMessageBox::Critical);
}
