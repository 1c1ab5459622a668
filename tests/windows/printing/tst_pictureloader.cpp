/*
 * Qt Test cases for LoadImageFile. It takes a path by reference and returns an optional pixmap.
 * For a file that exists it simply loads it. For a missing file it asks through a message box
 * whether to search; if the search window finds the file, the path, g_sImagesPath and the stored
 * Paths/Images setting are all changed to where it was found. A declined search ends in three
 * message boxes and no pixmap, while a file that exists but cannot be decoded gives no pixmap and
 * no box.
 */
#include "core/GlobalSettings.h"
#include "document/FolderList.h"
#include "document/SearchWindow.h"
#include "printing/PictureLoader.h"
#include "support/TestEnvironment.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
const QString Pictures = QStringLiteral(VANDREL_SOURCE_DIR "/Images/");

// Creates the target folder first, since QFile::copy does not create folders.
void copyPicture(const QString &name, const QString &folder)
{
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(Pictures + name, folder + name));
}
}

class TestPictureLoader : public QObject
{
    Q_OBJECT
private slots:
    // Every picture the windows ask for, spelt as they spell it.
    void everyPictureLoads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("upright");
        // Names are spelt as the windows ask for them. A4_alpha_new and A4_alpha_New both appear,
        // and the DL names also come in lower case.
        for (const char *name : {"A4_alpha.gif", "A4_num.gif", "A4_alpha_new.gif", "A4_alpha_New.gif", "A4_num_new.gif",
                                 "A4_alphaC.gif", "A4_numC.gif", "A4_alpha_newC.gif", "A4_num_newC.gif"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char *name : {"DL1a_num.gif", "DL1a_alpha.gif", "dl1a_numC.gif", "dl1a_alphaC.gif"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void everyPictureLoads()
    {
        QFETCH(QString, name);
        QFETCH(bool, upright);
        TestEnvironment env;
        g_sImagesPath = Pictures;
        QString file = g_sImagesPath + name;
        const std::optional<QPixmap> picture = LoadImageFile(file);
        QVERIFY(picture);
        QCOMPARE(picture->height() > picture->width(), upright);
        // The path may come back changed, but only in letter case.
        QCOMPARE(file.compare(Pictures + name, Qt::CaseInsensitive), 0);
        // A picture found where expected leaves the picture folder as it was.
        QCOMPARE(g_sImagesPath, Pictures);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void marksLoad()
    {
        TestEnvironment env;
        g_sImagesPath = Pictures;
        // The tick and cross marks the test page shows load from the same folder.
        for (const QString name : {"tickk2.gif", "cross2.gif"}) {
            QString file = g_sImagesPath + name;
            QVERIFY(LoadImageFile(file));
        }
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void missingPictureDeclinedIsReported()
    {
        TestEnvironment env;
        // An empty Images folder, so the requested file is missing.
        g_sImagesPath = env.programFolder() + "Images/";
        QDir().mkpath(g_sImagesPath);
        // No declines the search.
        env.messages.queue(Msg::No);
        QString file = g_sImagesPath + "A4_num.gif";
        QVERIFY(!LoadImageFile(file));
        QCOMPARE(env.messages.boxes.size(), 3);
        // The search question, then the cancel notice, then the information box titled "Vandrels",
        // in this order.
        QCOMPARE(env.messages.boxes[0].prompt,
                 "The '" + g_sImagesPath + "A4_num.gif' file can not be find.\nDo you want the program to search for it?");
        QCOMPARE(env.messages.boxes[1].prompt, QStringLiteral("This task will be canceled."));
        QCOMPARE(env.messages.boxes[2].prompt,
                 "The program could not load the '" + g_sImagesPath + "A4_num.gif' picture file.");
        QCOMPARE(env.messages.boxes[2].style, int(Msg::Information));
        QCOMPARE(env.messages.boxes[2].title, QStringLiteral("Vandrels"));
    }

    void pictureFoundElsewhereMovesThePictureFolder()
    {
        TestEnvironment env;
        // The temporary folder is removed when the test ends.
        QTemporaryDir elsewhere;
        copyPicture("DL1a_num.gif", elsewhere.path() + "/pics/");
        g_sImagesPath = env.programFolder() + "Images/";
        QDir().mkpath(g_sImagesPath);
        ScriptedSearchWindows windows;
        // The script points the search at the temporary folder, runs the search, and clicks the
        // single result it expects.
        windows.script = [&](SearchWindow &window) {
            window.findChild<FolderList *>("Dir1")->setPath(elsewhere.path());
            window.findChild<QPushButton *>("cmdSearch")->click();
            auto *list = window.findChild<QListWidget *>("lstSearchResults");
            QCOMPARE(list->count(), 1);
            // Clicking the centre of the item's rectangle chooses that result.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        };
        // Yes accepts the search.
        env.messages.queue(Msg::Yes);
        QString file = g_sImagesPath + "dl1a_NUM.gif"; // the search ignores letter case too
        QVERIFY(LoadImageFile(file));
        const QString found = elsewhere.path() + "/pics/";
        // The path is rewritten to the folder found and to the file name's case on disk.
        QCOMPARE(file, found + "DL1a_num.gif");
        QCOMPARE(g_sImagesPath, found);
        // The new folder is stored under Paths/Images as well.
        QCOMPARE(ReadSetting("Vandrels", "Paths", "Images", ""), found);
    }

    void undecodablePictureGivesNothingQuietly()
    {
        TestEnvironment env;
        g_sImagesPath = env.programFolder();
        QFile file(g_sImagesPath + "A4_num.gif");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists, so no search is offered, but its bytes are no picture.
        file.write("not a picture");
        file.close();
        QString name = file.fileName();
        // A file that exists but cannot be decoded gives no pixmap and no message box.
        QVERIFY(!LoadImageFile(name));
        QVERIFY(env.messages.boxes.isEmpty());
    }
};

QTEST_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
