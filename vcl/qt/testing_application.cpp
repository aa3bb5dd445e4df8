// The application and its windows as a test starts, shows, minimises and stops them, on Qt.
#include "vcl/testing.h"
#include "vcl/testing_qt.h"

#include "vcl/application.h"

#include "display.h"
#include "peers.h"
#include "testing_colours.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
QtMessageHandler previousHandler = nullptr;

// The offscreen platform says this each time a window's size hints change, hundreds of
// times in a soak: it is true and harmless, and it buries the line that matters.
const QLatin1String kKnownOffscreenNoise("This plugin does not support propagateSizeHints()");

void TestMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("exception"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "FAIL: Qt reported an exception in its event loop: %s\n", qPrintable(message));
        std::abort();
    }
    if (message == kKnownOffscreenNoise) return;
    if (previousHandler) previousHandler(type, context, message);
}
} // namespace

void InstallTestMessageHandler()
{
    previousHandler = qInstallMessageHandler(TestMessageHandler);
}

namespace vcltest {

void StartApplication(const std::string& title)
{
    // Tests need no display: Qt's offscreen platform, unless the environment names another
    // (the Wayland tier runs the same tests on a compositor).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    InstallTestMessageHandler();
    Application->Initialize();
    Application->SetTitle(title);
    Application->SetToolkitLanguage("ru");
    UseColourSchemeOfTheEnvironment();
}

int StopApplication(int status)
{
    CloseDisplay(std::move(Application->Peer().ownApplication), status);
    return status;
}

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
    if (!QTest::qWaitFor([window] { return window->isMinimized(); }, 2000)) return false;
    window->showNormal();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void ProcessEvents()
{
    QApplication::processEvents();
}

} // namespace vcltest
