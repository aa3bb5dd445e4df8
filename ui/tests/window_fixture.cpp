#include "window_fixture.h"

#include "vcl/application.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

void PrepareApplication()
{
    InstallTestMessageHandler();
    Application->Initialize();
    Application->SetTitle("Kvotla");
    Application->SetToolkitLanguage("ru");
}

void WindowFixture::Open()
{
    boxes = std::make_unique<BoxWatcher>();
    window = std::make_unique<Tfrm>();
    frm = window.get();
    window->Show();
    // Wayland lets no client activate its own window; there the compositor decides.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QVERIFY(QTest::qWaitForWindowExposed(window->Window()));
    else
        QVERIFY(QTest::qWaitForWindowActive(window->Window()));
}

void WindowFixture::Close()
{
    const QStringList unexpected = boxes->TakeSummaries();
    frm = nullptr;
    window.reset();
    boxes.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable("boxes nobody checked: " + unexpected.join("; ")));
}

QWidget* WindowFixture::Control(const char* name) const
{
    return window->Window()->findChild<QWidget*>(name);
}

QLineEdit* WindowFixture::Edit(const char* name) const
{
    return window->Window()->findChild<QLineEdit*>(name);
}

QPushButton* WindowFixture::Button() const
{
    return window->Window()->findChild<QPushButton*>("Button1");
}

void WindowFixture::Paste(const char* name, const QString& text) const
{
    QLineEdit* edit = Edit(name);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
        return;
    }
    QApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
}

QString WindowFixture::Result() const
{
    const bool denominatorShown = !Control("ez2")->isHidden();
    const bool barShown = !Control("lin")->isHidden();
    if (denominatorShown != barShown) return "inconsistent: ez2 and lin differ in visibility";
    if (!denominatorShown) return Edit("ec2")->text();
    return Edit("ec2")->text() + "/" + Edit("ez2")->text();
}

QString WindowFixture::Inputs() const
{
    return Edit("ec1")->text() + "/" + Edit("ez1")->text();
}
