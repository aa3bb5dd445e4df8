// The widget layer on its own: change notifications, the handler boundary, message boxes,
// the button's keys and the shapes' paint.
#include "vcl/application.h"
#include "vcl/dialogs.h"
#include "vcl/form.h"
#include "vcl/form_description.h"
#include "vcl/testing.h"
#include "vcl/testing_qt.h"
#include "virtual_keys.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

const WindowDescription kWindow{
    .Name = "testForm", .Caption = "Проба", .Left = 10, .Top = 10, .ClientWidth = 200, .ClientHeight = 100,
    .Font = {.Family = "MS Sans Serif", .PixelHeight = 11, .Bold = false}};

struct ThrowsInt {};

// A form made from a description, as the program's window is, whose edit's handler counts
// every notification it gets.
class DescribedForm : public TForm {
public:
    DescribedForm() : TForm(kWindow)
    {
        const ControlRecord<DescribedForm> records[] = {
            EditRecord<DescribedForm>{.Name = "edit", .Field = &DescribedForm::edit, .Bounds = {8, 8, 100, 21},
                                      .Text = "7", .TabOrder = 0, .OnChange = &DescribedForm::editChange,
                                      .AccessibleName = "Поле"},
        };
        CreateControls<DescribedForm>(*this, records);
    }
    void editChange(TObject*) { ++changes; }

    TEdit* edit = nullptr;
    int changes = 0;
};

} // namespace

class VclTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm> form;
    TEdit* first = nullptr;
    TEdit* second = nullptr;
    TButton* button = nullptr;
    std::unique_ptr<vcltest::BoxWatcher> boxes;

    QLineEdit* LineEdit(TEdit* edit) { return NativeEdit(*edit); }
    QStringList Summaries() { QStringList list; for (const std::string& s : boxes->TakeSummaries()) list << QString::fromStdString(s); return list; }

private slots:
    void initTestCase()
    {
        InstallTestMessageHandler();
        Application->Initialize();
        Application->SetTitle("Kvotla");
    }

    void init()
    {
        form = std::make_unique<TForm>(kWindow);
        first = form->AddEdit("first", {8, 8, 100, 21}, "1", "Первое");
        second = form->AddEdit("second", {8, 40, 100, 21}, "2", "Второе");
        button = form->AddButton("button", {150, 8, 17, 17}, "?", true);
        form->SetTabOrder({first, second, button});
        boxes = std::make_unique<vcltest::BoxWatcher>();
        form->Show();
        QVERIFY(QTest::qWaitForWindowActive(NativeWindow(*form)));
    }

    void cleanup()
    {
        const QStringList unexpected = Summaries();
        QVERIFY2(unexpected.isEmpty(), qPrintable("boxes nobody checked: " + unexpected.join("; ")));
        boxes.reset();
        form.reset();
    }

    // --- change notification ---

    void settingADifferentTextNotifiesOnceBeforeReturning()
    {
        QStringList seen;
        first->OnChange = [&](TObject* sender) {
            QCOMPARE(sender, first);
            seen << QString::fromStdString(first->Text());
        };
        first->SetText("42");
        QCOMPARE(seen, QStringList{"42"}); // the handler ran inside SetText
    }

    void settingTheSameTextNotifiesNothing()
    {
        int changes = 0;
        first->OnChange = [&](TObject*) { ++changes; };
        first->SetText("1");
        QCOMPARE(changes, 0);
    }

    void typingOverASelectionWithTheSameTextNotifiesNothing()
    {
        int changes = 0;
        first->OnChange = [&](TObject*) { ++changes; };
        LineEdit(first)->setFocus();
        LineEdit(first)->selectAll();
        QTest::keyClicks(LineEdit(first), "1");
        QCOMPARE(changes, 0);
        LineEdit(first)->selectAll();
        QTest::keyClicks(LineEdit(first), "2");
        QCOMPARE(changes, 1);
    }

    void creatingAnEditNotifiesNothing()
    {
        DescribedForm described;
        QCOMPARE(described.changes, 0);
        QCOMPARE(described.edit->Text(), std::string("7"));
        QCOMPARE(described.edit->Name(), std::string("edit"));
        QCOMPARE(LineEdit(described.edit)->accessibleName(), QString("Поле"));
        described.edit->SetText("8"); // the handler is attached all the same
        QCOMPARE(described.changes, 1);
    }

    void everyTypedKeyNotifies()
    {
        QStringList seen;
        first->OnChange = [&](TObject*) { seen << QString::fromStdString(first->Text()); };
        LineEdit(first)->setFocus();
        LineEdit(first)->selectAll();
        QTest::keyClicks(LineEdit(first), "-12");
        QTest::keyClick(LineEdit(first), Qt::Key_Backspace);
        QCOMPARE(seen, (QStringList{"-", "-1", "-12", "-1"}));
    }

    void aHandlerMaySetTextsWhileNotified()
    {
        // The program resets its inputs from inside a change handler; the nested change
        // must arrive, in order, before the outer set returns.
        QStringList order;
        first->OnChange = [&](TObject*) {
            order << "first:" + QString::fromStdString(first->Text());
            if (first->Text() != "1") first->SetText("1");
        };
        second->OnChange = [&](TObject*) { order << "second:" + QString::fromStdString(second->Text()); };
        first->SetText("x");
        second->SetText("y");
        QCOMPARE(order, (QStringList{"first:x", "first:1", "second:y"}));
        QCOMPARE(first->Text(), std::string("1"));
    }

    void cyrillicTextRoundTrips()
    {
        first->SetText("Дробь ½");
        QCOMPARE(LineEdit(first)->text(), QString("Дробь ½"));
        QCOMPARE(first->Text(), std::string("Дробь ½"));
    }

    void visibilityIsTheControlsOwnFlag()
    {
        QVERIFY(first->Visible());
        first->SetVisible(false);
        QVERIFY(!first->Visible());
        QVERIFY(!LineEdit(first)->isVisible());
        first->SetVisible(true);
        QVERIFY(LineEdit(first)->isVisible());
    }

    // --- focus ---

    void focusOtherThanByMouseSelectsTheWholeText()
    {
        QCOMPARE(QApplication::focusWidget(), LineEdit(first));
        QCOMPARE(LineEdit(first)->selectedText(), QString("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), LineEdit(second));
        QCOMPARE(LineEdit(second)->selectedText(), QString("2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), NativeWidget(*button));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), LineEdit(first));
    }

    // --- handler boundary and the general error report ---

    void anEscapingErrorReachesTheErrorReport_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter last gets a full stop") << "Integer overflow" << "Integer overflow.";
        QTest::newRow("full stop last stays") << "Done." << "Done.";
        QTest::newRow("exclamation sorts before the stop") << "Stop!" << "Stop!";
        QTest::newRow("bracket sorts before the stop") << "Oops (1)" << "Oops (1)";
        QTest::newRow("digit sorts after the stop") << "Code 7" << "Code 7.";
        QTest::newRow("Cyrillic last sorts after the stop") << "Ошибка" << "Ошибка.";
        QTest::newRow("empty message stays empty") << "" << "";
    }

    void anEscapingErrorReachesTheErrorReport()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        first->OnChange = [&](TObject*) { throw std::runtime_error(message.toStdString()); };
        first->SetText("3");
        const std::vector<vcltest::ShownBox> shownBoxes = boxes->Take();
        QCOMPARE(shownBoxes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(shownBoxes[0].text), shown);
        QCOMPARE(shownBoxes[0].caption, std::string("Kvotla"));
        QVERIFY(shownBoxes[0].icon == vcltest::BoxIcon::Error);
        QCOMPARE(shownBoxes[0].buttons, 1);
        QCOMPARE(first->Text(), std::string("3")); // the change itself stands
    }

    void anythingThrownIsCaughtAndTheLoopCarriesOn()
    {
        button->OnClick = [](TObject*) { throw ThrowsInt{}; };
        QTest::mouseClick(NativeWidget(*button), Qt::LeftButton);
        QCOMPARE(Summaries(), QStringList{"Kvotla | error | Unknown error."});
        int changes = 0;
        first->OnChange = [&](TObject*) { ++changes; };
        QTest::keyClicks(LineEdit(first), "5");
        QCOMPARE(changes, 1);
    }

    // --- ShowMessage ---

    void showMessageShowsPlainTextCaptionedWithTheTitle()
    {
        ShowMessage("Первая строка\rВторая <b>строка</b>");
        const std::vector<vcltest::ShownBox> shownBoxes = boxes->Take();
        QCOMPARE(shownBoxes.size(), size_t(1));
        QCOMPARE(shownBoxes[0].caption, std::string("Kvotla"));
        QCOMPARE(shownBoxes[0].text, std::string("Первая строка\nВторая <b>строка</b>"));
        QVERIFY(shownBoxes[0].icon == vcltest::BoxIcon::None);
        QCOMPARE(shownBoxes[0].buttons, 1);
    }

    void escapeClosesAMessageToo()
    {
        boxes = std::make_unique<vcltest::BoxWatcher>(vcltest::Key::Escape);
        ShowMessage("Escape");
        QCOMPARE(Summaries(), QStringList{"Kvotla | info | Escape"});
    }

    // --- the button ---

    void spaceIsAKeyDownAndNeverAPress()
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

    void clickRunsOnClick()
    {
        int clicks = 0;
        button->OnClick = [&](TObject* sender) {
            QCOMPARE(sender, button);
            ++clicks;
        };
        QTest::mouseClick(NativeWidget(*button), Qt::LeftButton);
        QCOMPARE(clicks, 1);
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

    // --- scaling ---

    void scaleFollowsTheFont_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scale");
        QTest::newRow("design resolution") << 96.0 << 1.0;
        QTest::newRow("150 percent") << 144.0 << 17.0 / 11.0;
        QTest::newRow("200 percent") << 192.0 << 2.0;
        QTest::newRow("nonsense dpi leaves the design") << 0.0 << 1.0;
    }

    void scaleFollowsTheFont()
    {
        QFETCH(double, dpi);
        QFETCH(double, scale);
        QCOMPARE(ScaleForResolution(11, dpi), scale);
    }
};

QTEST_MAIN(VclTest)
#include "vcl_test.moc"
