// How the program meets its display, and leaves it. Internal to the layer (Qt).
//
// Before the Qt application exists:
//   - PlatformOrder picks Qt's platform when the user has not: Wayland first when a
//     Wayland display is named (the program runs natively there), then X11.
//   - LimitScreenScale bounds the scale an X server's Xft.dpi asks for to what a real screen
//     can have: at most 4x, and never more than lets the window fit on the screen.
//   - GuardDisplayFaults makes every display fault end the program with one line on stderr
//     and status 1, at once: no display could be opened (Qt would abort with advice to
//     reinstall), the connection broke (logout, a dead server, xkill; Qt would call exit(),
//     and exit handlers would tear down widgets after the toolkit), or another client
//     destroyed one of our windows (Qt would live on without it, or wait forever behind a
//     vanished box); never a signal (SIGPIPE from a write to a dead server is ignored).
//     Nothing is lost: the program keeps no data.
// After it exists:
//   - WatchForDestroyedWindows arms the last of these.
#pragma once

#include "screen_scale.h"

#include <QMargins>
#include <QStringList>

#include <memory>

QStringList PlatformOrder();
void LimitScreenScale();
void GuardDisplayFaults();
void WatchForDestroyedWindows();
// Offers the window manager only moving, minimising and closing for a fixed-size window
// (X11; elsewhere nothing): Qt always adds resizing to the window's Motif hints.
class QWidget;
void OfferFixedWindowFunctions(QWidget* window);
// The frame the window manager will put around a window that is not mapped yet, asked of it
// the way window managers offer (X11; elsewhere, or without an answer soon, empty margins).
QMargins FrameBeforeMapping(QWidget* window);
// Leaves the start-up phase: from here on stderr is back, and a platform message is no
// longer start-up noise.
void DisplayOpened();
// Destroys the Qt application, the windows already gone, and with it the connection to the
// display. Qt 6.4's Wayland plugin can deadlock there (its main-queue reader can quit with a
// read still prepared, and its frame-queue reader then waits for that read for ever); if it
// has not finished within two seconds the program ends then, with `status`: the program's
// own 0 (the window was closed as asked, and nothing is kept), a test program's result.
class QApplication;
void CloseDisplay(std::unique_ptr<QApplication> application, int status);
