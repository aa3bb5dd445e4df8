// Start-up probe: starts one of two programs, shows its window, waits until it is exposed,
// prints the peak resident memory and exits at once. bench/startup.sh times whole runs of it,
// from exec to exit.
//   startup_probe floor  [MAPS]   the least Qt Widgets program that shows a window of
//                                 Kvotla's size with one edit box holding text: the floor
//   startup_probe kvotla [MAPS]   Kvotla, started exactly as the program starts it
// With MAPS, the shared objects the process has mapped by then are written there, one a line.
#include "ui/Unit1.h"
#include "ui/startup.h"
#include "vcl/testing_qt.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

bool WriteMappedObjects(const char* path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    QSet<QByteArray> objects;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QByteArray file = line.mid(line.indexOf('/'));
        if (line.contains('/') && file.contains(".so")) objects.insert(file);
    }
    QFile out(QString::fromLocal8Bit(path));
    if (!out.open(QIODevice::WriteOnly)) return false;
    for (const QByteArray& object : objects) out.write(object + '\n');
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const char* kind = argc > 1 ? argv[1] : "";
    std::unique_ptr<QApplication> application;
    std::unique_ptr<QWidget> floor;
    QWidget* shown = nullptr;
    if (std::strcmp(kind, "floor") == 0) {
        static int qtArgc = 1;
        application = std::make_unique<QApplication>(qtArgc, argv);
        floor = std::make_unique<QWidget>();
        floor->resize(314, 130); // the size of Kvotla's window: as many pixels to paint
        auto* edit = new QLineEdit(QStringLiteral("1"), floor.get());
        edit->move(8, 8);
        floor->show();
        shown = floor.get();
    } else if (std::strcmp(kind, "kvotla") == 0) {
        StartKvotla();
        frm->Show();
        shown = NativeWindow(*frm);
    } else {
        std::fprintf(stderr, "usage: startup_probe floor|kvotla [MAPS]\n");
        return 2;
    }
    if (!QTest::qWaitForWindowExposed(shown)) return 1;
    if (argc > 2 && !WriteMappedObjects(argv[2])) return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(vcltest::MemoryKiB())); // peak resident
    std::fflush(stdout);
    // Only the way in is measured: both leave at once, without tearing down.
    std::_Exit(0);
}
