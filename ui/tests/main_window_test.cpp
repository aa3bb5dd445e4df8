// The main window driven through real key events and clipboard pastes, on the offscreen
// platform, with every message box read and closed as it appears.
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QImage>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <memory>
#include <utility>

namespace {
const QString kNotUnderstood = "Kvotla | info | Я воощето ни понял!!";
const QString kDivisionByZero = "Kvotla | error | Division by zero.";
const QString kOverflow = "Kvotla | error | Integer overflow.";
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    WindowFixture w;

    // Applies "ec1=6"-style steps, each as one paste over the whole text.
    void Apply(const QStringList& steps)
    {
        for (const QString& step : steps) {
            const qsizetype equals = step.indexOf('=');
            w.Paste(step.left(equals).toLatin1().constData(), step.mid(equals + 1));
        }
    }

    QWidget* Focused() const { return QApplication::focusWidget(); }

private slots:
    void initTestCase() { PrepareApplication(); }
    void init() { w.Open(); }
    void cleanup() { w.Close(); }

    void opensShowingTheDesignWithoutComputing()
    {
        QCOMPARE(w.Inputs(), QString("1/2"));
        QCOMPARE(w.Result(), QString("1/2"));
        QCOMPARE(w.window->Window()->objectName(), QString("frm"));
        QCOMPARE(w.window->Window()->windowTitle(), QString("ДЕЛИТЕЛЬ ДРОБЕЙ!"));
        QCOMPARE(Focused(), w.Edit("ec1"));
        QCOMPARE(w.Edit("ec1")->selectedText(), QString("1"));
        QCOMPARE(w.Button()->text(), QString("?"));
        QVERIFY(w.Button()->font().bold());
        // 1 over 2 is already in lowest terms, so the designed window alone cannot tell
        // whether an update ran. A second window whose inputs hold 6 over 8, placed there
        // without a notification, must still show the designed result once it is open.
        {
            Tfrm other;
            Tfrm* const designed = std::exchange(frm, &other);
            for (auto [name, text] : {std::pair{"ec1", "6"}, std::pair{"ez1", "8"}}) {
                QLineEdit* edit = other.Window()->findChild<QLineEdit*>(name);
                const QSignalBlocker silent(edit);
                edit->setText(text);
            }
            other.Show();
            QVERIFY(QTest::qWaitForWindowExposed(other.Window()));
            QCOMPARE(other.ec2->Text() + "/" + other.ez2->Text(), std::string("1/2"));
            QVERIFY(other.lin->Visible());
            frm = designed;
        }
        QCOMPARE(w.boxes->Take().size(), 0);
    }

    void layoutFollowsTheDesign_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("Shape1") << "Shape1" << QRect(136, 64, 41, 1);
        QTest::newRow("Shape2") << "Shape2" << QRect(136, 88, 41, 1);
        QTest::newRow("Shape3") << "Shape3" << QRect(8, 72, 113, 1);
        QTest::newRow("lin") << "lin" << QRect(192, 72, 105, 1);
        QTest::newRow("ec1") << "ec1" << QRect(8, 40, 113, 21);
        QTest::newRow("ez1") << "ez1" << QRect(8, 80, 113, 21);
        QTest::newRow("ez2") << "ez2" << QRect(192, 80, 105, 21);
        QTest::newRow("ec2") << "ec2" << QRect(192, 40, 105, 21);
        QTest::newRow("Button1") << "Button1" << QRect(296, 0, 17, 17);
    }

    void layoutFollowsTheDesign()
    {
        QFETCH(QString, name);
        QFETCH(QRect, bounds);
        QWidget* control = w.Control(name.toLatin1().constData());
        QVERIFY2(control, "no control by that name");
        QCOMPARE(control->geometry(), bounds);
    }

    // Also run at 144 dpi (a ctest entry of its own), where everything grows with the font.
    void textFitsItsBoxesAtAnyResolution()
    {
        const double scale = w.window->Scale();
        const double dpi = w.window->Window()->screen()->logicalDotsPerInchY();
        QCOMPARE(scale, ScaleForResolution(11, dpi));
        qInfo("%.0f dpi, scale %.3f", dpi, scale);
        QCOMPARE(w.window->Window()->width(), qRound(314 * scale));
        QCOMPARE(w.window->Window()->height(), qRound(130 * scale));
        for (const char* name : {"ec1", "ez1", "ez2", "ec2"}) {
            QLineEdit* edit = w.Edit(name);
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            const QRect textArea = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
            const QFontMetrics metrics(edit->font());
            QVERIFY2(metrics.height() <= textArea.height() + 2, name); // descenders may touch the frame
            QVERIFY2(metrics.horizontalAdvance("-2147483648") < textArea.width(), name);
        }
        const QFontMetrics buttonMetrics(w.Button()->font());
        QVERIFY(buttonMetrics.horizontalAdvance("?") < w.Button()->width());
        QVERIFY(buttonMetrics.height() <= w.Button()->height());
    }

    void windowHasAFixedSizeAndNoMaximise()
    {
        QWidget* window = w.window->Window();
        QCOMPARE(window->size(), QSize(314, 130));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    }

    void everyChangeUpdatesTheResult_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("shown");

        const QStringList none;
        // results
        QTest::newRow("whole result hides the bar") << QStringList{"ec1=6"} << "6/2" << "3" << none;
        QTest::newRow("a fraction after a whole shows it again") << QStringList{"ec1=6", "ez1=4"} << "6/4" << "3/2" << none;
        QTest::newRow("6 over 8") << QStringList{"ec1=6", "ez1=8"} << "6/8" << "3/4" << none;
        QTest::newRow("2 over 4 in lowest terms") << QStringList{"ec1=2", "ez1=4"} << "2/4" << "1/2" << none;
        QTest::newRow("6 over 12 in lowest terms") << QStringList{"ec1=6", "ez1=12"} << "6/12" << "1/2" << none;
        QTest::newRow("results in written form") << QStringList{"ec1=007", "ez1= +14"} << "007/ +14" << "1/2" << none;
        QTest::newRow("hexadecimal inputs") << QStringList{"ec1=$10", "ez1=x18"} << "$10/x18" << "2/3" << none;
        QTest::newRow("negative numerator") << QStringList{"ec1=-4", "ez1=6"} << "-4/6" << "-2/3" << none;
        QTest::newRow("negative denominator") << QStringList{"ec1=4", "ez1=-6"} << "4/-6" << "-2/3" << none;
        QTest::newRow("both negative") << QStringList{"ec1=-3", "ez1=-6"} << "-3/-6" << "1/2" << none;
        QTest::newRow("negative whole") << QStringList{"ec1=-6", "ez1=3"} << "-6/3" << "-2" << none;
        QTest::newRow("zero numerator") << QStringList{"ec1=0", "ez1=5"} << "0/5" << "0" << none;
        QTest::newRow("largest coprime pair")
            << QStringList{"ec1=2147483647", "ez1=2147483646"} << "2147483647/2147483646" << "2147483647/2147483646" << none;
        QTest::newRow("lowest numerator keeps both signs")
            << QStringList{"ez1=-3", "ec1=-2147483648"} << "-2147483648/-3" << "-2147483648/-3" << none;
        // the general error report
        QTest::newRow("zero denominator keeps the fraction")
            << QStringList{"ec1=5", "ez1=0"} << "5/0" << "5/2" << QStringList{kDivisionByZero};
        QTest::newRow("zero denominator keeps the whole number")
            << QStringList{"ec1=6", "ez1=0"} << "6/0" << "3" << QStringList{kDivisionByZero};
        QTest::newRow("lowest over minus one overflows")
            << QStringList{"ez1=2", "ec1=-2147483648", "ez1=-1"} << "-2147483648/-1" << "-1073741824" << QStringList{kOverflow};
        // unreadable inputs: the message, then both inputs "1" and the whole result 1
        QTest::newRow("numerator unreadable")
            << QStringList{"ez1=5", "ec1=abc"} << "1/1" << "1" << QStringList{kNotUnderstood};
        QTest::newRow("numerator unreadable over 1")
            << QStringList{"ez1=1", "ec1=abc"} << "1/1" << "1" << QStringList{kNotUnderstood};
        QTest::newRow("denominator unreadable under 1")
            << QStringList{"ez1=1.5"} << "1/1" << "1" << QStringList{kNotUnderstood};
        QTest::newRow("denominator unreadable under another number shows the message twice")
            << QStringList{"ec1=6", "ez1=-"} << "1/1" << "1" << QStringList{kNotUnderstood, kNotUnderstood};
        QTest::newRow("empty numerator") << QStringList{"ec1="} << "1/1" << "1" << QStringList{kNotUnderstood};
        QTest::newRow("trailing space") << QStringList{"ec1=12 "} << "1/1" << "1" << QStringList{kNotUnderstood};
        QTest::newRow("hex prefix without digits") << QStringList{"ez1=0x"} << "1/1" << "1" << QStringList{kNotUnderstood};
        QTest::newRow("past the largest number") << QStringList{"ec1=2147483648"} << "1/1" << "1" << QStringList{kNotUnderstood};
        QTest::newRow("Cyrillic text") << QStringList{"ec1=пять"} << "1/1" << "1" << QStringList{kNotUnderstood};
    }

    void everyChangeUpdatesTheResult()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, inputs);
        QFETCH(QString, result);
        QFETCH(QStringList, shown);
        Apply(steps);
        QCOMPARE(w.boxes->TakeSummaries(), shown);
        QCOMPARE(w.Inputs(), inputs);
        QCOMPARE(w.Result(), result);
    }

    void backspaceToAnEmptyBoxResets()
    {
        QTest::keyClicks(Focused(), "6"); // replaces the selected "1"
        QCOMPARE(w.Result(), QString("3"));
        QTest::keyClick(Focused(), Qt::Key_Backspace);
        QCOMPARE(w.boxes->TakeSummaries(), QStringList{kNotUnderstood});
        QCOMPARE(w.Inputs(), QString("1/1"));
        QCOMPARE(w.Result(), QString("1"));
    }

    void aMinusTypedOverTheSelectionResets()
    {
        QTest::keyClicks(Focused(), "-");
        QCOMPARE(w.boxes->TakeSummaries(), QStringList{kNotUnderstood});
        QCOMPARE(w.Inputs(), QString("1/1"));
    }

    void aSpaceTypedAfterANumberResets()
    {
        QTest::keyClicks(Focused(), "12 ");
        QCOMPARE(w.boxes->TakeSummaries(), QStringList{kNotUnderstood});
        QCOMPARE(w.Inputs(), QString("1/1"));
    }

    void aNegativeNumberGoesInDigitsFirst()
    {
        QTest::keyClicks(Focused(), "4");
        QTest::keyClick(Focused(), Qt::Key_Home);
        QTest::keyClicks(Focused(), "-");
        QCOMPARE(w.Result(), QString("-2"));
        QTest::keyClick(Focused(), Qt::Key_Tab); // selects the whole "2"
        QTest::keyClicks(Focused(), "6");
        QCOMPARE(w.Inputs(), QString("-4/6"));
        QCOMPARE(w.Result(), QString("-2/3"));
        QCOMPARE(w.boxes->Take().size(), 0);
    }

    void tabGoesThroughTheResultDenominatorFirst()
    {
        const char* order[] = {"ez1", "ez2", "ec2", "Button1", "ec1"};
        for (const char* name : order) {
            QTest::keyClick(Focused(), Qt::Key_Tab);
            QCOMPARE(Focused(), w.Control(name));
            if (auto* edit = qobject_cast<QLineEdit*>(Focused())) QCOMPARE(edit->selectedText(), edit->text());
        }
        QTest::keyClick(Focused(), Qt::Key_Backtab);
        QCOMPARE(Focused(), w.Control("Button1"));
    }

    void typingIntoTheResultStartsNoUpdate()
    {
        w.Paste("ez2", "99");
        w.Paste("ec2", "77");
        QCOMPARE(w.Result(), QString("77/99"));
        w.Paste("ec1", "6"); // whole: ec2 is overwritten, the hidden ez2 keeps its text
        QCOMPARE(w.Result(), QString("3"));
        QCOMPARE(w.Edit("ez2")->text(), QString("99"));
        w.Paste("ez1", "4");
        QCOMPARE(w.Result(), QString("3/2"));
        QCOMPARE(w.boxes->Take().size(), 0);
    }

    void clickOnTheButtonShowsTheAboutMessage()
    {
        QTest::mouseClick(w.Button(), Qt::LeftButton);
        const QList<ShownBox> shown = w.boxes->Take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QString("Kvotla"));
        QCOMPARE(shown[0].icon, QMessageBox::NoIcon);
        const QStringList lines = shown[0].text.split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].count(','), 3); // place, author, year, group
        QCOMPARE(lines[1], QString("СОКРАЩАЕМ ДРОБИ и делим!"));
    }

    void keysOnTheButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Space shows the dedication") << int(Qt::Key_Space) << "Kvotla | info | Зуве Ш.";
        QTest::newRow("Enter presses it") << int(Qt::Key_Return) << "about";
        QTest::newRow("keypad Enter presses it") << int(Qt::Key_Enter) << "about";
        QTest::newRow("a letter does nothing") << int(Qt::Key_A) << "";
        QTest::newRow("Escape does nothing") << int(Qt::Key_Escape) << "";
    }

    void keysOnTheButton()
    {
        QFETCH(int, key);
        QFETCH(QString, shown);
        w.Button()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.Button(), Qt::Key(key));
        QStringList boxes = w.boxes->TakeSummaries();
        for (QString& box : boxes)
            if (box.startsWith("Kvotla | info | ") && box.endsWith("СОКРАЩАЕМ ДРОБИ и делим!")) box = "about";
        QCOMPARE(boxes, shown.isEmpty() ? QStringList{} : QStringList{shown}); // once per press
        QVERIFY(!w.Button()->isDown());
        QTRY_COMPARE(Focused(), w.Button());
    }

    // Coming back to the window, or from a message box, must not select the text: the next
    // keystroke would wipe what was typed.
    void caretAndSelectionSurviveReactivationAndBoxes()
    {
        QTest::keyClicks(Focused(), "12"); // over the selected "1"
        QTest::keyClick(Focused(), Qt::Key_Home);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.window->Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window->Window()));
        QCOMPARE(Focused(), w.Edit("ec1"));
        QVERIFY(!w.Edit("ec1")->hasSelectedText());
        QTest::keyClicks(Focused(), "3");
        QCOMPARE(w.Inputs(), QString("312/2"));

        QTest::keyClick(Focused(), Qt::Key_Tab); // enters the denominator with "2" selected
        QCOMPARE(w.Edit("ez1")->selectedText(), QString("2"));
        QTest::keyClicks(Focused(), "0"); // a zero denominator: the error report
        QCOMPARE(w.boxes->TakeSummaries(), QStringList{kDivisionByZero});
        QTRY_COMPARE(Focused(), w.Edit("ez1"));
        QVERIFY(!w.Edit("ez1")->hasSelectedText());
        QTest::keyClicks(Focused(), "4");
        QCOMPARE(w.Inputs(), QString("312/04"));
        QCOMPARE(w.Result(), QString("78"));
    }

    void theToolkitSpeaksRussian()
    {
        std::unique_ptr<QMenu> menu(w.Edit("ec1")->createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) texts << action->text().remove('&').split('\t').front();
        QVERIFY2(texts.contains("Отменить действие") || texts.contains("Отменить"), qPrintable(texts.join(", ")));
        QVERIFY2(texts.contains("Вставить"), qPrintable(texts.join(", ")));
        QVERIFY2(!texts.contains("Paste"), qPrintable(texts.join(", ")));
    }

    void theIconNameIsTheApplicationTitle()
    {
        QCOMPARE(w.window->Window()->windowIconText(), QString("Kvotla"));
        QCOMPARE(w.window->Window()->windowTitle(), QString("ДЕЛИТЕЛЬ ДРОБЕЙ!"));
    }

    void barsPaintAsBlackLines()
    {
        auto black = [&](int x, int y) {
            const QImage image = w.window->Window()->grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            return image.pixelColor(QPoint(int(x * ratio), int(y * ratio))) == QColor(Qt::black);
        };
        QVERIFY(black(8, 72));    // Shape3
        QVERIFY(black(120, 72));  // Shape3's last pixel
        QVERIFY(black(136, 64));  // Shape1
        QVERIFY(black(176, 88));  // Shape2
        QVERIFY(black(250, 72));  // lin
        QVERIFY(!black(250, 73)); // one pixel high
        w.Paste("ec1", "6");
        QVERIFY(!black(250, 72)); // lin hidden with a whole result
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
