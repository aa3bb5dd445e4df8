#include "accessibility.h"

#include "widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Our widget classes carry no meta-object of their own, so Qt asks for them as "QWidget".
QAccessibleInterface* RoleFor(const QString& className, QObject* object)
{
    if (className != QLatin1String("QWidget")) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (dynamic_cast<FormWindow*>(widget)) return new QAccessibleWidget(widget, QAccessible::Window);
    if (dynamic_cast<ShapeWidget*>(widget)) return new QAccessibleWidget(widget, QAccessible::Separator);
    if (dynamic_cast<Announcer*>(widget)) return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

void InstallAccessibilityRoles()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(RoleFor);
}

Announcer::Announcer(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1); // a point of nothing in the corner: seen by nobody, heard by all
    hide();
}

void Announcer::Announce(const QString& text)
{
    if (text == last_) return;
    last_ = text;
    hide();
    setAccessibleName(text);
    show();
}
