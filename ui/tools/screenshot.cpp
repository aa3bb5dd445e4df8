// Renders the real window, with 6 over 8 typed in, to a PNG file: the picture in the README.
//   kvotla_screenshot OUTPUT.png
// Runs on whatever platform Qt is given; the script that makes the README's picture uses
// the offscreen one at twice the pixel density.
#include "ui/Unit1.h"
#include "vcl/application.h"

#include <QApplication>
#include <QLineEdit>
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
    if (!QTest::qWaitForWindowExposed(window->Window())) return 1;
    frm->ec1->SetText("6");
    frm->ez1->SetText("8");
    // The focus in the denominator with the cursor after the 8, as if just typed.
    auto* denominator = window->Window()->findChild<QLineEdit*>("ez1");
    denominator->setFocus();
    denominator->deselect();
    denominator->end(false);
    QApplication::processEvents();
    if (!window->Window()->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "kvotla_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
