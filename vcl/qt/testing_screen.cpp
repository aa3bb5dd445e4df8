// What the window shows, on Qt: its controls' state and captions, their places, its pixels, and
// the screen's resolution.
#include "vcl/testing.h"
#include "vcl/testing_qt.h"

#include "peers.h"
#include "testing_keys.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace vcltest {

// May process events for up to two seconds, because FocusWidget waits for a focus to appear.
TControl* Focused(const TForm& form)
{
    QWidget* focus = FocusWidget();
    if (focus == nullptr || focus->window() != NativeWindow(form)) return nullptr;
    // Matched by widget address, so focus on a widget that is not itself some control's peer gives
    // null.
    for (const auto& control : form.Controls())
        if (control->Peer().widget == focus) return control.get();
    return nullptr;
}

std::string SelectedText(const TEdit& edit)
{
    return NativeEdit(edit)->selectedText().toStdString();
}

bool IsDown(const TButton& button)
{
    // Down means pressed in at this moment, which Qt keeps apart from being checked.
    return NativeButton(button)->isDown();
}

bool IsBold(const TButton& button)
{
    return NativeButton(button)->font().bold();
}

std::string Caption(const TButton& button)
{
    return NativeButton(button)->text().toStdString();
}

std::string Caption(const TForm& form)
{
    return NativeWindow(form)->windowTitle().toStdString();
}

std::string TaskBarName(const TForm& form)
{
    // The icon text is a separate window property from the title that Caption reads.
    return NativeWindow(form)->windowIconText().toStdString();
}

double ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The logical figure is the one that scales fonts, not the panel's physical density.
    return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

TBounds ClientBounds(const TForm& form)
{
    const QRect client = NativeWindow(form)->geometry();
    return {client.x(), client.y(), client.width(), client.height()};
}

TBounds BoundsOf(const TControl& control)
{
    const QRect bounds = NativeWidget(control)->geometry();
    return {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
}

uint32_t ColourAt(const TForm& form, int x, int y)
{
    const QImage image = NativeWindow(form)->grab().toImage();
    // The image can hold more pixels than the window's logical size: at ratio 2, the point (10, 7)
    // is found at (20, 14).
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(QPoint(int(x * ratio), int(y * ratio))).rgb() & 0xFFFFFFu;
}

} // namespace vcltest
