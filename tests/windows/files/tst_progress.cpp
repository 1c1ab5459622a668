/*
 * Tests that a ProgressTask, while it lives, shows the progress window with its text and its bar's
 * range, and hides it when it goes out of scope, leaving the window's place in the ini's [Form
 * Position] section. A second test calls step in a tight loop and checks through RecordingProgress
 * that only a few steps reach the bar.
 */
#include "support/FileTestSupport.h"

#include "files/ProgressWindowWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void windowShowsTextAndBarAndKeepsItsPlace();
    void barMovesAtAHumanRate();
};

void TestProgress::windowShowsTextAndBarAndKeepsItsPlace()
{
    TestEnvironment env;
    // A reference dynamic_cast throws std::bad_cast if the window is not a ProgressWindowWidget.
    auto &window = dynamic_cast<ProgressWindowWidget &>(ProgressWindow());
    QCOMPARE(window.objectName(), ProgressWindowWidget::kObjectName);
    {
        ProgressTask task(QStringLiteral("Saving file.  Please standby..."), 1, 500, 1);
        QVERIFY(window.isVisible());
        const auto *label = window.findChild<QLabel *>(QStringLiteral("Label1"));
        const auto *bar = window.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        QVERIFY(label && bar);
        QCOMPARE(label->text(), QStringLiteral("Saving file.  Please standby..."));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 500);
        // Waits past one refresh period so that the next step is not held back and shows at once.
        QTest::qWait(ProgressTask::RefreshMs + 20);
        task.step(250);
        QCOMPARE(bar->value(), 250);
    }
    QVERIFY(!window.isVisible());
    QVERIFY(env.iniText().contains(QStringLiteral("[Form Position]")));
    QVERIFY(env.iniText().contains(QString(ProgressWindowWidget::kObjectName) + u'='));

    {
        // Given only text, the task keeps its bar hidden.
        ProgressTask task(QStringLiteral("Calculating the number of labels.  Please standby..."));
        task.hideAtEnd();
        QVERIFY(!window.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->isVisible());
    }
    QVERIFY(!window.isVisible());
}

void TestProgress::barMovesAtAHumanRate()
{
    RecordingProgress recording;
    QElapsedTimer clock;
    clock.start();
    int calls = 0;
    {
        ProgressTask task(QStringLiteral("Loading data.  Please standby..."), 1, 1000000, 1);
        // Five refresh periods: 3 to 6 recorded steps means about one per period, however many
        // calls.
        while (clock.elapsed() < 5 * ProgressTask::RefreshMs)
            task.step(++calls);
    }
    QVERIFY(calls > 1000);
    QVERIFY2(recording.steps >= 3 && recording.steps <= 6, qPrintable(QString::number(recording.steps)));
}

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
