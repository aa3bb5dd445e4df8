#include "box_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

#include <cstdio>
#include <cstdlib>

QString ShownBox::Summary() const
{
    const char* kind = icon == QMessageBox::NoIcon ? "info" : icon == QMessageBox::Critical ? "error" : "other";
    return caption + " | " + kind + " | " + text;
}

BoxWatcher::BoxWatcher(int closeKey) : closeKey_(closeKey)
{
    qApp->installEventFilter(this);
}

BoxWatcher::~BoxWatcher()
{
    qApp->removeEventFilter(this);
}

QList<ShownBox> BoxWatcher::Take()
{
    return std::exchange(shown_, {});
}

QStringList BoxWatcher::TakeSummaries()
{
    QStringList summaries;
    for (const ShownBox& box : Take()) summaries << box.Summary();
    return summaries;
}

bool BoxWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            shown_.append({box->windowTitle(), box->text(), box->icon(), int(box->buttons().size())});
            // The box is shown before its modal loop starts; the key must arrive inside it.
            QPointer<QMessageBox> guard(box);
            const int key = closeKey_;
            QMetaObject::invokeMethod(
                box, [guard, key] { if (guard) QTest::keyClick(guard.data(), Qt::Key(key)); }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace {
QtMessageHandler previousHandler = nullptr;

// The offscreen platform says this each time a window's size hints change, hundreds of
// times in a soak: it is true and harmless, and it buries the line that matters.
const QLatin1String kKnownOffscreenNoise("This plugin does not support propagateSizeHints()");

void TestMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("exception"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "FAIL: Qt reported an exception in its event loop: %s\n", qPrintable(message));
        std::abort();
    }
    if (message == kKnownOffscreenNoise) return;
    if (previousHandler) previousHandler(type, context, message);
}
} // namespace

void InstallTestMessageHandler()
{
    previousHandler = qInstallMessageHandler(TestMessageHandler);
}
