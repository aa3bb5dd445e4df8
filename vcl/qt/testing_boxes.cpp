// Message boxes as a test sees and closes them, on Qt (vcltest::BoxWatcher).
#include "vcl/testing.h"

#include "box_platform.h"
#include "testing_keys.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

namespace vcltest {

// Sees each box as it is shown, before its modal loop starts, and has the close key arrive
// inside that loop.
class QtBoxes : public QObject, public BoxWatcher::Platform {
public:
    explicit QtBoxes(Key closeKey) : closeKey_(QtKey(closeKey).key) { qApp->installEventFilter(this); }
    ~QtBoxes() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                const BoxIcon icon = box->icon() == QMessageBox::NoIcon     ? BoxIcon::None
                                     : box->icon() == QMessageBox::Critical ? BoxIcon::Error
                                                                            : BoxIcon::Other;
                shown.push_back({box->windowTitle().toStdString(), icon, box->text().toStdString(),
                                 int(box->buttons().size())});
                QPointer<QMessageBox> guard(box);
                QMetaObject::invokeMethod(
                    box, [guard, key = closeKey_] { if (guard) QTest::keyClick(guard.data(), key); },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Qt::Key closeKey_;
};

std::unique_ptr<BoxWatcher::Platform> WatchBoxes(Key closeKey)
{
    return std::make_unique<QtBoxes>(closeKey);
}

} // namespace vcltest
