// What a screen reader is told, read through Qt's own accessibility interfaces (offscreen):
// the roles and names of the window's parts, and the announcement of each changed result.
// The accessibility tier (desktop/accessibility.py, and Orca) checks the same over AT-SPI.
#include "window_fixture.h"

#include <QAccessible>
#include <QTest>

namespace {

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Each time the notification becomes showing, with the name it shows with: what a screen
// reader speaks. (Offscreen there is no accessibility bus to send events over; the AT-SPI
// tier checks that they go out.)
struct AnnouncementSpy : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            QAccessibleInterface* object = Accessible(watched);
            if (object != nullptr && object->role() == QAccessible::Notification)
                announced << object->text(QAccessible::Name);
        }
        return false;
    }
    QStringList announced;
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    WindowFixture w;
    AnnouncementSpy spy;

private slots:
    void initTestCase() { PrepareApplication(); }
    void init()
    {
        w.Open();
        spy.announced.clear();
        QWidget* announcer = NativeAnnouncer(*w.window);
        QVERIFY(announcer != nullptr);
        QVERIFY(announcer->isHidden()); // nothing announced at start
        announcer->installEventFilter(&spy);
    }
    void cleanup() { w.Close(); }

    void theWindowIsAFrameNamedByItsCaption()
    {
        QAccessibleInterface* window = Accessible(w.Window());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QString("ДЕЛИТЕЛЬ ДРОБЕЙ!"));
    }

    void barsAreDecoration()
    {
        for (const char* name : {"Shape1", "Shape2", "Shape3", "lin"})
            QCOMPARE(Accessible(w.Control(name))->role(), QAccessible::Separator);
    }

    // The names a screen reader says.
    void everyControlHasASpokenName_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("numerator") << "ec1" << "Числитель";
        QTest::newRow("denominator") << "ez1" << "Знаменатель";
        QTest::newRow("result numerator") << "ec2" << "Числитель результата";
        QTest::newRow("result denominator") << "ez2" << "Знаменатель результата";
        QTest::newRow("?") << "Button1" << "О программе";
    }

    void everyControlHasASpokenName()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QCOMPARE(Accessible(w.Control(control.toLatin1().constData()))->text(QAccessible::Name), name);
    }

    void theButtonSaysWhatSpaceDoes()
    {
        QVERIFY(Accessible(w.Button())->text(QAccessible::Description).contains("пробел"));
    }

    void eachChangedResultIsAnnouncedOnce_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<int>("boxes");
        QTest::newRow("a fraction") << QStringList{"ec1=6", "ez1=8"} << QStringList{"результат: 3", "результат: 3 / 4"} << 0;
        QTest::newRow("a whole number") << QStringList{"ec1=6"} << QStringList{"результат: 3"} << 0;
        QTest::newRow("an input that leaves the result as it was says nothing")
            << QStringList{"ez1= 2", "ez1=+2", "ec1=001"} << QStringList{} << 0;
        QTest::newRow("an unreadable input: only its box speaks") << QStringList{"ec1=abc"} << QStringList{} << 1;
        QTest::newRow("after an error, the next result")
            << QStringList{"ec1=abc", "ez1=4"} << QStringList{"результат: 1 / 4"} << 1;
        QTest::newRow("a zero denominator: only its box speaks") << QStringList{"ez1=0"} << QStringList{} << 1;
    }

    void eachChangedResultIsAnnouncedOnce()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, spoken);
        QFETCH(int, boxes);
        for (const QString& step : steps) {
            const qsizetype equals = step.indexOf('=');
            w.Paste(step.left(equals).toLatin1().constData(), step.mid(equals + 1));
        }
        QCOMPARE(spy.announced, spoken);
        QCOMPARE(w.TakeSummaries().size(), boxes);
    }

    void announcingShowsNothing()
    {
        const QImage before = w.Window()->grab().toImage();
        w.window->Announce("результат: 7");
        QCOMPARE(spy.announced, QStringList{"результат: 7"});
        QCOMPARE(w.Window()->grab().toImage(), before);
        QCOMPARE(QApplication::focusWidget(), w.Edit("ec1"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
