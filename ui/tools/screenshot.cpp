// Renders the real window, with 6 over 8 typed in, to a PNG file: the picture in the README.
//   kvotla_screenshot [--high-contrast] OUTPUT.png
// --high-contrast: in the colours of a high-contrast theme (white on black), as a user who
// asked the desktop for them sees it.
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
#include <string_view>

int main(int argc, char** argv)
{
    const bool highContrast = argc == 3 && std::string_view(argv[1]) == "--high-contrast";
    if (argc != 2 && !highContrast) {
        std::fprintf(stderr, "usage: kvotla_screenshot [--high-contrast] OUTPUT.png\n");
        return 2;
    }
    const char* output = argv[argc - 1];
    QApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle("Kvotla");
    auto window = std::make_unique<Tfrm>();
    frm = window.get();
    if (highContrast) vcltest::UseColourScheme(vcltest::ColourScheme::HighContrastBlack);
    window->Show();
    if (!QTest::qWaitForWindowExposed(NativeWindow(*window))) return 1;
    // Typed as a user would: 6 over the selected numerator, then 8 in the denominator, the
    // cursor after it.
    vcltest::Type("6");
    vcltest::Press(vcltest::Key::Tab);
    vcltest::Type("8");
    vcltest::ProcessEvents();
    if (!NativeWindow(*window)->grab().save(QString::fromLocal8Bit(output))) {
        std::fprintf(stderr, "kvotla_screenshot: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
