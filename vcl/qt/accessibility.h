// What assistive technology (a screen reader over AT-SPI) is told about a form. Internal to
// the layer (Qt).
//
// Roles, through Qt's accessibility factory:
//   - a form's window is a window (a "frame" to AT-SPI), named by its caption;
//   - a shape is a separator: decoration, nothing to read;
//   - the announcer is a notification.
//
// Why a notification: Qt 6.4 has no announcement event and exposes no live regions, and a
// screen reader such as Orca 43 ignores text and name changes of anything but the focused
// object (and even then, Qt sends the object where Orca wants the new text). What Orca does
// speak, whatever has the focus, is a notification that becomes showing. So the announcer
// is a notification that paints nothing: to announce, it takes the text as its name and is
// hidden and shown again.
#pragma once

#include <QWidget>

void InstallAccessibilityRoles();

class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* window);
    // Speaks the text once; the same text twice in a row is said once.
    void Announce(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QString last_;
};
