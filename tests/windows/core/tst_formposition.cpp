/*
 * Tests for storing window positions under the "Form Position" settings section as four
 * comma-separated twips values (left, top, width, height): LoadFormPosition places a widget from
 * the value under its key, and SaveFormPosition writes the widget's current rectangle back. init
 * builds a new TestEnvironment before each test and cleanup destroys it. Every expected figure
 * assumes 15 twips to the pixel, so initTestCase skips the whole run on other screens. The cases
 * cover round trips, centring when a stored value cannot be used, keeping the size within the
 * screen, the "tag" property choosing the key, and which keys ResetFormPositions clears.
 */
#include "services/FormPosition.h"
#include "core/MainWindow.h"
#include "core/SettingsEditorDialog.h"
#include "document/DocumentWindow.h"
#include "document/FindFileWindow.h"
#include "document/FindPathWindow.h"
#include "files/ProgressWindowWidget.h"
#include "files/SheetChooser.h"
#include "platform/Screen.h"
#include "support/TestEnvironment.h"

#include <QWidget>
#include <QtTest>

namespace {

// Reads the raw stored text for a key; the empty default makes a key that was never written read
// as an empty string.
QString positionSetting(const QString &key)
{
    return ReadSetting(g_sAppName, QStringLiteral("Form Position"), key, QString());
}

// Writes the text exactly as given, so tests can plant malformed values that LoadFormPosition must
// reject.
void storePosition(const QString &key, const QString &value)
{
    SaveSetting(g_sAppName, QStringLiteral("Form Position"), key, value);
}

// The window's rectangle in twips.
QRect twipsRect(const QWidget &w)
{
    // Each pixel value is converted and rounded separately; at 15 twips per pixel a widget moved
    // to x = 40 px gives a left of 600.
    return QRect(qRound(Twips::FromPixelsX(w.x())), qRound(Twips::FromPixelsY(w.y())),
                 qRound(Twips::FromPixelsX(w.width())), qRound(Twips::FromPixelsY(w.height())));
}

} // namespace

class TestFormPosition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The figures below are whole pixels at 15 twips to the pixel.
        if (Twips::FromPixelsX(1) != 15.0 || Twips::FromPixelsY(1) != 15.0)
            QSKIP("needs a screen of 96 DPI");
    }
    // A fresh environment per test keeps positions stored by one test from being seen by the next.
    void init() { env.reset(new TestEnvironment); }
    void cleanup() { env.reset(); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        // Every figure is a multiple of 15, so each converts to whole pixels and back without
        // loss; 1200,900 is 80,60 px.
        QTest::newRow("plain") << "1200,900,6000,4500";
        // Left -300 twips is 20 px past the left edge, which is kept as stored rather than being
        // centred.
        QTest::newRow("partly off the left edge") << "-300,900,6000,4500";
        QTest::newRow("top at the edge of the screen") << "0,0,3000,3000";
    }
    // Loads a stored value, checks the rectangle, then saves it again and expects the same text.
    void roundTrip()
    {
        QFETCH(QString, stored);
        storePosition(QStringLiteral("about"), stored);
        QWidget window;
        window.setObjectName(QStringLiteral("about"));
        // The 100 x 100 px start size differs from every stored size, so the comparison shows that
        // the loaded size replaced it.
        window.resize(100, 100);

        LoadFormPosition(&window);
        const QStringList parts = stored.split(u',');
        QCOMPARE(twipsRect(window), QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()));

        // The key is deleted before saving, so the comparison below can only pass if
        // SaveFormPosition wrote the value itself.
        DeleteSetting(g_sAppName, QStringLiteral("Form Position"), QStringLiteral("about"));
        SaveFormPosition(&window);
        QCOMPARE(positionSetting(QStringLiteral("about")), stored);
    }

    void savesWhereTheWindowIs()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("Options"));
        window.move(40, 20);
        window.resize(300, 200);
        SaveFormPosition(&window);
        // 40,20 px becomes 600,300 twips and 300 x 200 px becomes 4500 x 3000.
        QCOMPARE(positionSetting(QStringLiteral("Options")), QStringLiteral("600,300,4500,3000"));
    }

    // Values that cannot place the window centre it at its design size.
    void centred_data()
    {
        // The screen size in twips sets the "beyond the screen" rows just past the edge, and "at
        // the screen's edge" exactly on it, which is also rejected.
        const QSize screen = Twips::ScreenSize();
        QTest::addColumn<QString>("stored");
        QTest::newRow("missing") << QString();
        QTest::newRow("blanks") << "   ";
        QTest::newRow("no comma") << "Error!";
        QTest::newRow("two commas") << "1200,900,6000";
        QTest::newRow("not a number") << "1200,x,6000,4500";
        QTest::newRow("height with another comma") << "1200,900,6000,4500,1";
        QTest::newRow("left beyond the screen") << QStringLiteral("%1,900,6000,4500").arg(screen.width() + 1);
        QTest::newRow("top beyond the screen") << QStringLiteral("900,%1,6000,4500").arg(screen.height() + 1);
        QTest::newRow("left at the screen's edge") << QStringLiteral("%1,900,6000,4500").arg(screen.width());
        QTest::newRow("far off the left") << "-100000,900,6000,4500";
        QTest::newRow("far above the top") << "900,-100000,6000,4500";
        QTest::newRow("too large a number") << "1e12,900,6000,4500";
    }
    void centred()
    {
        QFETCH(QString, stored);
        // The "missing" row is a null string, so nothing is written and the key is absent, unlike
        // "blanks", which stores spaces.
        if (!stored.isNull())
            storePosition(QStringLiteral("fix1"), stored);
        QWidget window;
        window.setObjectName(QStringLiteral("fix1"));
        window.resize(400, 300); // 6000 x 4500 twips

        LoadFormPosition(&window);
        const QSize screen = Twips::ScreenSize();
        // Expected centring uses integer halves of the spare room; on a screen 28800 twips wide
        // the left is (28800 - 6000) / 2 = 11400.
        QCOMPARE(twipsRect(window),
                 QRect((screen.width() - 6000) / 2, (screen.height() - 4500) / 2, 6000, 4500));
    }

    // With no stored value, a window 630 twips (42 px) wider than the screen is centred, which
    // puts its left at half the excess, -315.
    void windowWiderThanTheScreenCentresLeftOfIt()
    {
        const QSize screen = Twips::ScreenSize();
        QWidget window;
        window.setObjectName(QStringLiteral("PrtWiz1"));
        window.resize(Twips::ToPixelsX(screen.width() + 630), 300);
        LoadFormPosition(&window);
        QCOMPARE(twipsRect(window).left(), -315);
    }

    void sizeKeptInBounds_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QSize>("size");
        const QSize screen = Twips::ScreenSize();
        // A zero width is replaced by the design width of 6000 while the stored height of 4500
        // stays.
        QTest::newRow("width 0") << "600,600,0,4500" << QSize(6000, 4500);
        // A negative height is replaced by the design height of 4500 (300 px) while the stored
        // width of 3000 stays.
        QTest::newRow("negative height") << "600,600,3000,-15" << QSize(3000, 4500);
        // Sizes larger than the screen are cut to the screen's width or height, and the other
        // dimension is kept.
        QTest::newRow("wider than the screen") << QStringLiteral("0,600,%1,4500").arg(screen.width() * 2)
                                               << QSize(screen.width(), 4500);
        QTest::newRow("taller than the screen") << QStringLiteral("600,0,3000,%1").arg(screen.height() + 15)
                                                << QSize(3000, screen.height());
    }
    void sizeKeptInBounds()
    {
        QFETCH(QString, stored);
        QFETCH(QSize, size);
        storePosition(QStringLiteral("autowiz1"), stored);
        QWidget window;
        window.setObjectName(QStringLiteral("autowiz1"));
        window.resize(400, 300);
        LoadFormPosition(&window);
        QCOMPARE(twipsRect(window).size(), size);
        // However the size is corrected, the stored left and top are used unchanged.
        QCOMPARE(twipsRect(window).topLeft(), QPoint(stored.section(u',', 0, 0).toInt(), stored.section(u',', 1, 1).toInt()));
    }

    // The tag property names the key where the window wants another than its objectName.
    void tagNamesTheKey()
    {
        // Two windows with different object names share one tag, so the position saved from one is
        // loaded into the other.
        QWidget search, path;
        search.setObjectName(FindFileWindow::kObjectName);
        path.setObjectName(FindPathWindow::kObjectName);
        search.setProperty("tag", QStringLiteral("SearchFile"));
        path.setProperty("tag", QStringLiteral("SearchFile"));
        search.move(150, 75);
        search.resize(200, 100);
        SaveFormPosition(&search);
        QCOMPARE(positionSetting(QStringLiteral("SearchFile")), QStringLiteral("2250,1125,3000,1500"));
        // Nothing is written under the object name once a tag is set.
        QCOMPARE(positionSetting(FindFileWindow::kObjectName), QString());

        LoadFormPosition(&path);
        // The stored 2250,1125 twips comes back as 150,75 px.
        QCOMPARE(path.pos(), QPoint(150, 75));
        QCOMPARE(path.size(), QSize(200, 100));
    }

    void reset()
    {
        // Every key here has a value before the reset and must read empty after it.
        const QStringList cleared = {"about", "PrtWiz1", "PrtWiz5", "autowiz2b", "autowiz6a", "Font Settings",
                                     "SearchFile", "Fix1", "Fix3", DocumentWindow::kObjectName, "Options",
                                     "Page Setup Wiz", SettingsEditorDialog::kObjectName, MainWindow::kObjectName};
        // These keys must keep their planted value through the reset.
        const QStringList kept = {"autowiz5d", SheetChooser::kObjectName, ProgressWindowWidget::kObjectName, "2"};
        for (const QString &key : cleared + kept)
            storePosition(key, QStringLiteral("1,2,3,4"));

        ResetFormPositions();
        for (const QString &key : cleared)
            QVERIFY2(positionSetting(key).isEmpty(), qPrintable(key));
        for (const QString &key : kept)
            QCOMPARE(positionSetting(key), QStringLiteral("1,2,3,4"));
        // The reset shows no message box.
        QVERIFY(env->messages.boxes.isEmpty());
    }

private:
    // Held by pointer so init and cleanup can replace it for each test.
    std::unique_ptr<TestEnvironment> env;
};

QTEST_MAIN(TestFormPosition)
#include "tst_formposition.moc"
