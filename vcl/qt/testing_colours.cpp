// The colours a user asked for, on Qt: the application's palette, as a desktop's theme (a dark
// GNOME's, through Qt's GTK platform theme) or a high-contrast setting hands it to Qt.
#include "testing_colours.h"

#include "vcl/testing.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vcltest {
namespace {

// A palette whose window, boxes and buttons are `background` and whose text is `text`.
QPalette PaletteOf(QColor background, QColor base, QColor text, QColor highlight)
{
    QPalette palette;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) palette.setColor(role, background);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, base);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::BrightText}) {
        palette.setColor(role, text);
    }
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, background);
    return palette;
}

} // namespace

std::vector<ColourScheme> OfferedColourSchemes()
{
    return {ColourScheme::Dark, ColourScheme::HighContrastBlack, ColourScheme::HighContrastWhite};
}

void UseColourScheme(ColourScheme scheme)
{
    static const QPalette started = QApplication::palette();
    switch (scheme) {
    case ColourScheme::Default: QApplication::setPalette(started); break;
    // Adwaita-dark's colours.
    case ColourScheme::Dark: QApplication::setPalette(PaletteOf(QColor(0x35, 0x35, 0x35), QColor(0x2d, 0x2d, 0x2d), QColor(0xee, 0xee, 0xec), QColor(0x15, 0x53, 0x9e))); break;
    case ColourScheme::HighContrastBlack: QApplication::setPalette(PaletteOf(Qt::black, Qt::black, Qt::white, QColor(0x1a, 0xeb, 0xff))); break;
    case ColourScheme::HighContrastWhite: QApplication::setPalette(PaletteOf(Qt::white, Qt::white, Qt::black, QColor(0x37, 0x00, 0x6e))); break;
    }
    QApplication::processEvents();
}

void UseColourSchemeOfTheEnvironment()
{
    const char* asked = std::getenv("KVOTLA_TEST_COLOURS");
    if (asked == nullptr || *asked == 0) return;
    const std::string_view name = asked;
    if (name == "dark") UseColourScheme(ColourScheme::Dark);
    else if (name == "high-contrast-black") UseColourScheme(ColourScheme::HighContrastBlack);
    else if (name == "high-contrast-white") UseColourScheme(ColourScheme::HighContrastWhite);
    else {
        std::fprintf(stderr, "KVOTLA_TEST_COLOURS is dark, high-contrast-black or high-contrast-white, not %s\n", asked);
        std::exit(2);
    }
}

} // namespace vcltest
