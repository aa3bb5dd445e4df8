// What a screen reader reads and hears of the window, on Qt: the accessible interfaces that Qt's
// AT-SPI bridge hands a screen reader.
#include "vcl/testing.h"
#include "vcl/testing_qt.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace vcltest {

std::string AccessibleName(const TControl& control)
{
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(NativeWidget(control));
    return object != nullptr ? object->text(QAccessible::Name).toStdString() : std::string();
}

std::string AccessibleDescription(const TControl& control)
{
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(NativeWidget(control));
    return object != nullptr ? object->text(QAccessible::Description).toStdString() : std::string();
}

// The announcer is a notification that is shown again with each announcement as its name
// (accessibility.h): that is what a screen reader speaks.
class AnnouncementWatcher::Platform : public QObject {
public:
    explicit Platform(const TForm& form) : announcer_(NativeAnnouncer(form)) { announcer_->installEventFilter(this); }
    ~Platform() override
    {
        if (announcer_) announcer_->removeEventFilter(this);
    }

    std::vector<std::string> heard;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (QAccessibleInterface* object = QAccessible::queryAccessibleInterface(watched))
                heard.push_back(object->text(QAccessible::Name).toStdString());
        return false;
    }

private:
    QPointer<QWidget> announcer_;
};

AnnouncementWatcher::AnnouncementWatcher(const TForm& form) : platform_(std::make_unique<Platform>(form)) {}
AnnouncementWatcher::~AnnouncementWatcher() = default;

std::vector<std::string> AnnouncementWatcher::Take()
{
    QApplication::processEvents();
    return std::exchange(platform_->heard, {});
}

} // namespace vcltest
