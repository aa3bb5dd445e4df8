// Start-up probe: makes the Qt application and one window the way a program does, shows it,
// waits until it is exposed, prints the peak resident memory and exits. bench/startup.sh
// times whole runs of it, from exec to exit.
//   startup_probe least      the least Qt Widgets program: one empty QWidget
//   startup_probe kvotla     Kvotla's window with its PNG icon, as kvotla starts it
//   startup_probe svg-icon   Kvotla's window with the icon made from the SVG, as before
#include "ui/Unit1.h"
#include "vcl/application.h"
#include "vcl/testing_qt.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

long PeakResidentKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    const char* kind = argc > 1 ? argv[1] : "";
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QWidget* shown = nullptr;
    std::unique_ptr<QWidget> least;
    if (std::strcmp(kind, "least") == 0) {
        least = std::make_unique<QWidget>();
        least->show();
        shown = least.get();
    } else if (std::strcmp(kind, "kvotla") == 0 || std::strcmp(kind, "svg-icon") == 0) {
        Application->Initialize();
        Application->SetTitle("Kvotla");
        if (std::strcmp(kind, "kvotla") == 0) Application->SetIcon(":/icons");
        else QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
        Application->CreateForm(frm);
        frm->Show();
        shown = NativeWindow(*frm);
    } else {
        std::fprintf(stderr, "usage: startup_probe least|kvotla|svg-icon\n");
        return 2;
    }
    if (!QTest::qWaitForWindowExposed(shown)) return 1;
    std::printf("%ld\n", PeakResidentKiB());
    std::fflush(stdout);
    // Only the way in is measured: every kind leaves at once, without tearing down.
    std::_Exit(0);
}
