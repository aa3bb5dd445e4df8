// Renders the real window, with 6 over 8 typed in, to a PNG file: the picture in the README.
//   kvotla_screenshot OUTPUT.png
// Runs on whatever platform Qt is given; the script that makes the README's picture uses
// the offscreen one at twice the pixel density.
#include "ui/Unit1.h"
#include "vcl/application.h"
#include "vcl/testing.h"
#include "vcl/testing_qt.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvotla_screenshot OUTPUT.png\n");
        return 2;
    }
    QApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle("Kvotla");
    auto window = std::make_unique<Tfrm>();
    frm = window.get();
    window->Show();
    if (!QTest::qWaitForWindowExposed(NativeWindow(*window))) return 1;
    // Typed as a user would: 6 over the selected numerator, then 8 in the denominator, the
    // cursor after it.
    vcltest::Type("6");
    vcltest::Press(vcltest::Key::Tab);
    vcltest::Type("8");
    vcltest::ProcessEvents();
    if (!NativeWindow(*window)->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "kvotla_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
