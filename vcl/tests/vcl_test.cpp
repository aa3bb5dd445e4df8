// What only Qt can tell of the widget layer: names reaching the widgets, key auto-repeat,
// the mapping of Qt's keys and modifiers to virtual key codes, and the shapes' paint. The
// layer's behaviour on every backend is in layer_test.cpp.
#include "vcl/form.h"
#include "vcl/testing.h"
#include "vcl/testing_qt.h"
#include "virtual_keys.h"

#include "test_forms.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

class VclTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProbeForm> form;
    TEdit* first = nullptr;
    TEdit* second = nullptr;
    TButton* button = nullptr;
    std::unique_ptr<vcltest::BoxWatcher> boxes;

    QLineEdit* LineEdit(TEdit* edit) { return NativeEdit(*edit); }

private slots:
    void initTestCase() { vcltest::StartApplication("Kvotla"); }

    void init()
    {
        form = std::make_unique<ProbeForm>();
        first = form->first;
        second = form->second;
        button = form->button;
        boxes = std::make_unique<vcltest::BoxWatcher>();
        QVERIFY(vcltest::ShowAndWait(*form));
    }

    void cleanup()
    {
        const QStringList unexpected = SummariesOf(*boxes);
        QVERIFY2(unexpected.isEmpty(), qPrintable("boxes nobody checked: " + unexpected.join("; ")));
        boxes.reset();
        form.reset();
    }

    void theDescriptionsNamesReachTheWidgets()
    {
        DescribedForm described;
        QCOMPARE(LineEdit(described.edit)->objectName(), QString("edit"));
        QCOMPARE(LineEdit(described.edit)->accessibleName(), QString("Поле"));
    }

    void visibilityFollowsTheControlsFlag()
    {
        first->SetVisible(false);
        QVERIFY(!LineEdit(first)->isVisible());
        first->SetVisible(true);
        QVERIFY(LineEdit(first)->isVisible());
    }

    // --- the button ---

    // Auto-repeat is Qt's to tell; the layer test covers the rest of Space on every backend.
    void spaceRepeatsRaiseNoKeyDown()
    {
        QList<uint16_t> keys;
        int clicks = 0;
        button->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys << key; };
        button->OnClick = [&](TObject*) { ++clicks; };
        auto* push = static_cast<QPushButton*>(NativeWidget(*button));
        push->setFocus();
        QTest::keyPress(push, Qt::Key_Space);
        QTest::keyPress(push, Qt::Key_Space); // a second press counts again
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
        QApplication::sendEvent(push, &repeat);
        QTest::keyRelease(push, Qt::Key_Space);
        QCOMPARE(keys, (QList<uint16_t>{32, 32}));
        QCOMPARE(clicks, 0);
        QVERIFY(!push->isDown());
    }

    void keysArriveAsVirtualCodesWithTheirModifiers()
    {
        QList<QPair<uint16_t, TShiftState>> keys;
        // The modifier keys arrive as key downs of their own; only the others matter here.
        button->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState shift) {
            if (key < 0x10 || key > 0x12) keys.append({key, shift});
        };
        NativeWidget(*button)->setFocus();
        QTest::keyClick(NativeWidget(*button), Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
        QTest::keyClick(NativeWidget(*button), Qt::Key_F5, Qt::AltModifier);
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys[0].first, uint16_t('A'));
        QCOMPARE(keys[0].second, ssShift | ssCtrl);
        QCOMPARE(keys[1].first, uint16_t(0x74));
        QCOMPARE(keys[1].second, ssAlt);
    }

    void virtualKeyCodes_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("virtualKey");
        QTest::newRow("space") << int(Qt::Key_Space) << 32;
        QTest::newRow("digit") << int(Qt::Key_7) << int('7');
        QTest::newRow("letter") << int(Qt::Key_Z) << int('Z');
        QTest::newRow("enter on the keypad") << int(Qt::Key_Enter) << 13;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 27;
        QTest::newRow("delete") << int(Qt::Key_Delete) << 46;
        QTest::newRow("unmapped") << int(Qt::Key_Launch0) << 0;
    }

    void virtualKeyCodes()
    {
        QFETCH(int, qtKey);
        QFETCH(int, virtualKey);
        QCOMPARE(int(VirtualKeyFromQt(qtKey)), virtualKey);
    }

    // --- shapes ---

    void aThinShapeIsABlackLine()
    {
        TShape* thin = form->AddShape("thin", {20, 80, 50, 1}, 1);
        TShape* thick = form->AddShape("thick", {100, 80, 50, 1}, 10);
        TShape* box = form->AddShape("box", {160, 70, 30, 20}, 2);
        for (TShape* shape : {thin, thick, box}) NativeWidget(*shape)->show();
        const QImage image = NativeWindow(*form)->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        auto pixel = [&](int x, int y) { return image.pixelColor(QPoint(int(x * ratio), int(y * ratio))); };
        QCOMPARE(pixel(20, 80), QColor(Qt::black));
        QCOMPARE(pixel(69, 80), QColor(Qt::black));
        QCOMPARE(pixel(125, 80), QColor(Qt::black));
        QVERIFY(pixel(125, 81) != QColor(Qt::black)); // one row only, however thick the pen
        QCOMPARE(pixel(160, 70), QColor(Qt::black));
        QCOMPARE(pixel(175, 80), QColor(Qt::white));
    }

};

QTEST_MAIN(VclTest)
#include "vcl_test.moc"
