// The message box as the user sees it: whatever the text, it fits on the screen and its
// buttons can be reached.
#include "platform/Application.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

// Each test calls the real MsgBox through show(), which inspects the modal box from inside its own
// event loop and then closes it, so no user is needed.
class TestMessageBox : public QObject
{
    Q_OBJECT

    struct Shown
    {
        QString text;
        // Outer frame height in pixels, title bar included; it stays 0 when no message box was
        // found.
        int height = 0;
        // True only when the box has at least one button and every button lies wholly inside the
        // available area of the box's screen.
        bool buttonsVisible = false;
    };

    // Shows the box and answers it with its first button, noting what it showed.
    static Shown show(const QString &prompt)
    {
        Shown shown;
        // The zero-delay timer fires once MsgBox is in its modal loop, so activeModalWidget is the
        // box; capturing shown by reference relies on MsgBox returning only after the box closes.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // With no modal message box, shown keeps its defaults and the height check fails.
            if (!box)
                return;
            shown.text = box->text();
            shown.height = box->frameGeometry().height();
            const QRect screen = box->screen()->availableGeometry();
            // Starting from the emptiness test makes a buttonless box fail instead of passing with
            // an empty loop.
            shown.buttonsVisible = !box->buttons().isEmpty();
            for (QAbstractButton *button : box->buttons())
                shown.buttonsVisible = shown.buttonsVisible
                                       && screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
            // Clicking a button closes the box and lets MsgBox return.
            box->buttons().front()->click();
        });
        MsgBox(prompt, Msg::Critical | Msg::OKCancel, u"Vandrels"_qs);
        return shown;
    }

private slots:
    void longTextIsCutToFitTheScreen_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("cut");
        // 1024 * 1024 = 1,048,576 characters with no space to wrap at.
        const QString value = QString(1024 * 1024, u'x');
        QTest::newRow("short text") << u"Error getting setting: 75, Cannot write /opt/Vandrels.ini"_qs << false;
        QTest::newRow("1 MB value") << u"Error getting setting: "_qs + value << true;
        // 204,800 repeats of five characters give 1,024,000 characters with a space every fifth,
        // so wrapping alone cannot fit them.
        QTest::newRow("1 MB of words") << u"word "_qs.repeated(200 * 1024) << true;
        // 5000 short lines overflow by line count rather than by width.
        QTest::newRow("many lines") << QString(u"line\n"_qs).repeated(5000) << true;
    }
    void longTextIsCutToFitTheScreen()
    {
        QFETCH(QString, prompt);
        QFETCH(bool, cut);
        const Shown shown = show(prompt);
        const int room = QApplication::primaryScreen()->availableGeometry().height();
        QVERIFY2(shown.height > 0 && shown.height <= room, qPrintable(u"%1 of %2"_qs.arg(shown.height).arg(room)));
        QVERIFY(shown.buttonsVisible);
        if (!cut) {
            QCOMPARE(shown.text, prompt);
            return;
        }
        // U+2026 is the horizontal ellipsis that marks where text was taken out.
        QVERIFY(shown.text.contains(QChar(0x2026)));
        QVERIFY(shown.text.size() <= 2100);
        // The first 20 characters of the first shown line must still be the prompt's own start.
        QVERIFY(prompt.startsWith(shown.text.section(u'\n', 0, 0).left(20)));
    }

    // A long value is cut inside its line: the words around it, which say what went
    // wrong, stay whole.
    void cutKeepsTheMessagesOwnWords_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("tail");
        QTest::newRow("printer name") << u"The printer '"_qs << QString(1024 * 1024, u'x')
                                      << u"' is not a valid printer on this workstation.\n"
                                         "The program will use 'PDF' as an alternative."_qs;
        QTest::newRow("path in the middle of a line")
            << u"Error getting setting: 75, Cannot write "_qs
            << u"/home/ann/"_qs + u"deep/"_qs.repeated(300) + u"Vandrels.ini"_qs
            << u": Permission denied\nVandrels keeps the settings of this run in memory."_qs;
        // With an empty tail the value's last 20 characters must end the shown text.
        QTest::newRow("value at the end") << u"Key=SOFTWARE\\Marrowfield Series\\Vandrels\\"_qs << QString(5000, u'k')
                                          << QString();
    }
    void cutKeepsTheMessagesOwnWords()
    {
        QFETCH(QString, head);
        QFETCH(QString, value);
        QFETCH(QString, tail);
        const QString shown = show(head + value + tail).text;
        QVERIFY2(shown.size() < 1000, qPrintable(QString::number(shown.size())));
        QVERIFY2(shown.startsWith(head + value.left(20)), qPrintable(shown.left(100)));
        QVERIFY2(shown.endsWith(value.right(20) + tail), qPrintable(shown.right(200)));
        // Exactly one ellipsis: only the value is cut, once, and head and tail stay whole.
        QCOMPARE(shown.count(QChar(0x2026)), 1);
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
