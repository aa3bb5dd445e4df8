#include "window_fixture.h"

#include "ui/startup.h"

#include <QTest>

void PrepareApplication()
{
    vcltest::StartApplication(kKvotlaTitle);
}

void WindowFixture::Open()
{
    boxes = std::make_unique<vcltest::BoxWatcher>();
    window = std::make_unique<Tfrm>();
    frm = window.get();
    QVERIFY(vcltest::ShowAndWait(*window));
}

void WindowFixture::Close()
{
    const QStringList unexpected = TakeSummaries();
    frm = nullptr;
    window.reset();
    boxes.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable("boxes nobody checked: " + unexpected.join("; ")));
}

QStringList WindowFixture::TakeSummaries() const
{
    return SummariesOf(*boxes);
}

QWidget* WindowFixture::Control(const char* name) const
{
    for (const auto& control : window->Controls())
        if (control->Name() == name) return NativeWidget(*control);
    return nullptr;
}

QLineEdit* WindowFixture::Edit(const char* name) const
{
    return qobject_cast<QLineEdit*>(Control(name));
}

void WindowFixture::Paste(const char* name, const QString& text) const
{
    for (const auto& control : window->Controls())
        if (auto* edit = dynamic_cast<TEdit*>(control.get()); edit != nullptr && edit->Name() == name)
            return vcltest::Paste(*edit, text.toStdString());
    QFAIL(name);
}

QString WindowFixture::Result() const
{
    const QString numerator = QString::fromStdString(window->ec2->Text());
    if (!window->ez2->Visible()) return numerator;
    return numerator + "/" + QString::fromStdString(window->ez2->Text());
}

QString WindowFixture::Inputs() const
{
    return QString::fromStdString(window->ec1->Text() + "/" + window->ez1->Text());
}
