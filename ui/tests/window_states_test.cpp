// What the program's own window must survive on whatever platform Qt is given: a maximise
// and a full-screen request end at the designed size in the normal state, and a message box
// opens and closes. Runs offscreen in the test suite, and natively on Wayland in the Wayland
// tier, where a maximised state that the window does not fill ends the connection.
#include "window_fixture.h"

#include <QTest>

class WindowStatesTest : public QObject {
    Q_OBJECT

    WindowFixture w;

    // Asks for the state, and waits until the window has been in it (or the platform turned
    // it down) and is back in its normal state at the designed size.
    void SurviveRequest(Qt::WindowState state)
    {
        QWidget* window = w.Window();
        const QSize designed = window->size();
        StateSpy spy(window, state);
        window->setWindowState(state);
        QTRY_VERIFY_WITH_TIMEOUT(spy.seen, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(window->windowState() == Qt::WindowNoState, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(window->size(), designed, 5000);
        QVERIFY(window->isVisible());
        // Still alive and answering: a keystroke updates the result. (Typed, not pasted: Qt's
        // Wayland clipboard keeps what it was given past the end of the program.)
        QLineEdit* numerator = w.Edit(frm->ec1);
        numerator->setFocus(Qt::TabFocusReason);
        numerator->selectAll();
        QTest::keyClicks(numerator, "6");
        QCOMPARE(frm->ec2->Text(), std::string("3"));
        QVERIFY(!frm->ez2->Visible());
    }

    struct StateSpy : QObject {
        StateSpy(QWidget* window, Qt::WindowState state) : state_(state) { window->installEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::WindowStateChange && (static_cast<QWidget*>(watched)->windowState() & state_))
                seen = true;
            return false;
        }
        Qt::WindowState state_;
        bool seen = false;
    };

private slots:
    void init() { w.Open(); }
    void cleanup() { w.Close(); }

    void maximiseRequestEndsAtTheDesignedSize() { SurviveRequest(Qt::WindowMaximized); }
    void fullScreenRequestEndsAtTheDesignedSize() { SurviveRequest(Qt::WindowFullScreen); }

    void aMessageBoxOpensAndCloses()
    {
        QTest::mouseClick(w.Button(), Qt::LeftButton);
        const QStringList shown = w.TakeSummaries();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith("Kvotla | info | "));
        QVERIFY(shown[0].endsWith("СОКРАЩАЕМ ДРОБИ и делим!"));
    }
};

// The application is the layer's, started and closed as the program's own is: closing it is
// where Qt's Wayland plugin can deadlock, and the layer's close ends the program even then,
// with the tests' result.
int main(int argc, char** argv)
{
    PrepareApplication();
    int status = 0;
    {
        WindowStatesTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    return vcltest::StopApplication(status);
}
#include "window_states_test.moc"
