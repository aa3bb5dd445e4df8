// What only Qt can tell of the main window: fonts and room at other resolutions, window
// flags, the toolkit's own Russian texts, the window's icon, and coming back to the window. Its
// behaviour on every platform is in behaviour_test.cpp.
#include "window_fixture.h"

#include "vcl/application.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <memory>


class MainWindowTest : public QObject {
    Q_OBJECT

    WindowFixture w;

    QWidget* Focused() const { return QApplication::focusWidget(); }

private slots:
    void initTestCase() { PrepareApplication(); }
    void init() { w.Open(); }
    void cleanup() { w.Close(); }

    // Also run at 144 dpi (a ctest entry of its own), where everything grows with the font.
    void textFitsItsBoxesAtAnyResolution()
    {
        const double scale = w.window->Scale();
        const double dpi = w.Window()->screen()->logicalDotsPerInchY();
        QCOMPARE(scale, ScaleForResolution(11, dpi));
        qInfo("%.0f dpi, scale %.3f", dpi, scale);
        QCOMPARE(w.Window()->width(), qRound(314 * scale));
        QCOMPARE(w.Window()->height(), qRound(130 * scale));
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
        QWidget* window = w.Window();
        QCOMPARE(window->size(), QSize(314, 130));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    }

    // Coming back to the window must not select the text: the next keystroke would wipe
    // what was typed. (Coming back from a box is in the behaviour tests.)
    void caretAndSelectionSurviveReactivation()
    {
        QTest::keyClicks(Focused(), "12"); // over the selected "1"
        QTest::keyClick(Focused(), Qt::Key_Home);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.Window()));
        QCOMPARE(Focused(), w.Edit("ec1"));
        QVERIFY(!w.Edit("ec1")->hasSelectedText());
        QTest::keyClicks(Focused(), "3");
        QCOMPARE(w.Inputs(), QString("312/2"));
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

    // The icon is made from raw pixels, not read from the PNGs: every size the desktop may ask
    // for must be there, and be the very picture the desktop's PNG of that size is.
    void theWindowIconIsTheDesktopIconAtEverySize()
    {
        Application->SetIcon(":/icons");
        const QIcon icon = QApplication::windowIcon();
        const QList<QSize> sizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
        QCOMPARE(icon.availableSizes(), sizes);
        for (const QSize& size : sizes) {
            const QString png = QStringLiteral(KVOTLA_ICON_PNGS "/%1x%1/apps/" KVOTLA_APP_ID ".png").arg(size.width());
            const QImage expected = QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY2(!expected.isNull(), qPrintable(png));
            const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY2(shown == expected, qPrintable(QStringLiteral("%1 px").arg(size.width())));
        }
        // Between the sizes and past the largest: the next larger image, scaled down; the
        // largest, never scaled up.
        QCOMPARE(icon.actualSize(QSize(20, 20)), QSize(20, 20));
        QCOMPARE(icon.pixmap(QSize(20, 20)).size(), QSize(20, 20));
        QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(256, 256));
    }

    // The "?" is drawn without the text shaper (it has nothing to shape): it must look exactly
    // as shaped text would, at this resolution too.
    void theQuestionMarkLooksAsShapedTextWould()
    {
        QPushButton* button = w.Button();
        QCOMPARE(button->font().styleStrategy() & QFont::PreferNoShaping, QFont::PreferNoShaping);
        const auto drawn = [&](QFont font) {
            QImage image(button->size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignCenter, button->text());
            return image;
        };
        QFont shaped = button->font();
        shaped.setStyleStrategy(QFont::PreferDefault);
        QVERIFY(drawn(shaped) == drawn(button->font()));
        QFont regular = shaped;
        regular.setBold(false);
        QVERIFY(drawn(shaped) != drawn(regular)); // the bold shows
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
