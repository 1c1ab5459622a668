// Saves and exports that fail part-way: a failing write, sync, close or rename, a disk that
// fills up, and the program killed while it writes.

#include "support/FileTestSupport.h"

#include "core/OutOfMemory.h"
#include "files/DocumentCommands.h"
#include "files/FileState.h"
#include "files/SaveRoad.h"
#include "platform/AtomicFile.h"
#include "support/DocumentFixture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

using Step = AtomicFile::Step;

const QByteArray Old = "Version 8\r\nthe old file, whole\r\n";

QString words(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Makes one step of writing the file fail with the errno while it lives.
class InjectedFault
{
public:
    InjectedFault(const QString &file, Step step, int error)
    {
        AtomicFile::SetFaultForTests(
            [=](const QString &path, Step at) { return path == file && at == step ? error : 0; });
    }
    ~InjectedFault() { AtomicFile::SetFaultForTests({}); }
};

// The files of a folder, hidden ones included: a failed write leaves no temporary file.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class FaultEnvironment : public FilesEnvironment
{
public:
    FaultEnvironment()
    {
        FillDocument(48);
        g_iLabelsPerPage = 24;
        g_iNoOfPages = 2;
        g_iCurrentPage = 1;
        g_bDirty = true;
    }
    RecordingProgress progress;
};

// Starts this test program again as a child that does what the variable asks with the file.
// The child's temporary folders go inside the parent's: it is killed or ends with _exit, so
// it never removes them itself.
void startChild(QProcess &child, const QTemporaryDir &temporary, const QString &variable, const QString &path)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, path);
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
}

// The child of killedSaveLeavesTheOldOrTheNewFile: saves two documents in turn to the
// file, for ever, saying once when it has begun.
[[noreturn]] void saveForEver(int argc, char *argv[], const QString &path)
{
    QCoreApplication app(argc, argv);
    FilesEnvironment env;
    RecordingProgress progress;
    for (int round = 0;; ++round) {
        FillDocument(32760, round % 2 ? QStringLiteral("new") : QStringLiteral("old"));
        SaveFile(path, false);
        if (round == 1) {
            fputs("saving\n", stdout);
            fflush(stdout);
        }
    }
}

// The child of fileSizeLimitFailsTheSave: as the program starts, then saves a large
// document to the file under a file-size limit of 4 KiB. Tells the boxes it showed and
// whether the document is still changed.
[[noreturn]] void saveUnderFileSizeLimit(int argc, char *argv[], const QString &path)
{
    IgnoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    FilesEnvironment env;
    RecordingProgress progress;
    FillDocument(32760);
    g_iLabelsPerPage = 24;
    g_iNoOfPages = 1365;
    g_sFileName = path;
    g_bDirty = true;
    env.messages.answerer = [](const MsgBoxRecord &box) {
        return box.prompt.startsWith(QLatin1String("The file was not saved")) ? int(Msg::No) : int(Msg::OK);
    };
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(3);
    const bool saved = SaveDocument(nullptr, false, false);
    QTextStream out(stdout);
    out << (saved ? "saved" : "not saved") << (g_bDirty ? "|changed" : "|unchanged");
    for (const MsgBoxRecord &box : env.messages.boxes)
        out << u'|' << box.prompt;
    out.flush();
    _exit(0);
}

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void failedStepKeepsTheOldFileAndTheChanges_data();
    void failedStepKeepsTheOldFileAndTheChanges();
    void fullDiskIsReportedInTheSystemsWords_data();
    void fullDiskIsReportedInTheSystemsWords();
    void killedSaveLeavesTheOldOrTheNewFile();
    void fileSizeLimitFailsTheSave();
    void notEnoughMemoryKeepsTheOldFileAndTheChanges_data();
    void notEnoughMemoryKeepsTheOldFileAndTheChanges();
    void readOnlyFileSystemIsSaidInItsOwnWords_data();
    void readOnlyFileSystemIsSaidInItsOwnWords();
};

void TestSaveFaults::failedStepKeepsTheOldFileAndTheChanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("error");
    const QList<std::pair<Step, int>> faults{{Step::Write, ENOSPC}, {Step::Write, EIO}, {Step::Sync, ENOSPC},
                                             {Step::Sync, EIO},     {Step::Close, EDQUOT}, {Step::Rename, EXDEV}};
    const char *steps[] = {"open", "write", "sync", "close", "rename"};
    for (const char *name : {"doc.csv", "export.xls"})
        for (const auto &[step, error] : faults)
            QTest::addRow("%s, %s: %s", name, steps[int(step)], strerrorname_np(error))
                << QString::fromLatin1(name) << int(step) << error;
}

// A save (of a workbook: an export) that fails at any step is reported as failed, in the
// system's words, and leaves the old file whole and the document changed.
void TestSaveFaults::failedStepKeepsTheOldFileAndTheChanges()
{
    QFETCH(QString, name);
    QFETCH(int, step);
    QFETCH(int, error);
    FaultEnvironment env;
    const QString path = env.tab(name);
    QVERIFY(writeBytes(path, Old));
    const bool workbook = name.endsWith(QLatin1String(".xls"));
    // An export goes to a file other than the document's own.
    const QString own = workbook ? env.tab(QStringLiteral("doc.csv")) : path;
    g_sFileName = own;
    // Only Export writes a workbook: its dialog is answered with the file, and Yes replaces it.
    const QStringList replace = workbook ? QStringList{QStringLiteral("Do you want to overwrite the following file?\n[")
                                                      + path + u']'}
                                         : QStringList();
    const auto save = [&](std::initializer_list<int> answers) {
        if (workbook) {
            env.dialogs.queue(path);
            env.messages.queue(Msg::Yes);
        }
        env.messages.queue(answers);
        return SaveDocument(nullptr, workbook, workbook);
    };
    {
        InjectedFault fault(path, Step(step), error);
        QVERIFY(!save({Msg::OK, Msg::No}));
    }
    const QString calledFrom = workbook ? QStringLiteral("Called form Sub:SaveData")
                                        : QStringLiteral("Called form Sub:SaveFile");
    QCOMPARE(prompts(env.messages),
             (replace
              + QStringList{QStringLiteral("The file [%1] could not be written: %2\n").arg(path, words(error)) + calledFrom,
                            "The file was not saved.  Do you want to retry?", "Could not finish process"}));
    QCOMPARE(readBytes(path), Old);
    QVERIFY(g_bDirty);
    QVERIFY(g_bError);
    QCOMPARE(g_sFileName, own);
    QCOMPARE(filesIn(env.tabs()), QStringList{name});

    // The same save with the device well again succeeds.
    env.messages.boxes.clear();
    QVERIFY(save({}));
    QCOMPARE(prompts(env.messages), (replace + QStringList{"File saved successfully"}));
    QVERIFY(readBytes(path) != Old);
    QVERIFY(!g_bDirty);
}

void TestSaveFaults::fullDiskIsReportedInTheSystemsWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exportLabels");
    QTest::newRow("save") << "doc.csv" << false;
    QTest::newRow("export as text") << "labels.csv" << true;
    QTest::newRow("export as workbook") << "labels.xls" << true;
}

// A real disk that fills up: a small file system of its own, which the test's wrapper
// mounts where the system allows it.
void TestSaveFaults::fullDiskIsReportedInTheSystemsWords()
{
    QFETCH(QString, name);
    QFETCH(bool, exportLabels);
    const QString disk = qEnvironmentVariable("VANDREL_SMALL_DISK");
    if (disk.isEmpty())
        QSKIP("no small file system could be mounted here (needs a mount namespace)");
    FaultEnvironment env;
    const QString path = disk + u'/' + name;
    QVERIFY(writeBytes(path, Old));
    FillDocument(32760); // far more than the disk holds
    g_sFileName = exportLabels ? QString() : path;
    env.dialogs.queue(path);
    env.messages.answerer = [](const MsgBoxRecord &box) {
        if (box.prompt.startsWith(QLatin1String("Do you want to overwrite")))
            return int(Msg::Yes);
        return box.prompt.startsWith(QLatin1String("The file was not saved")) ? int(Msg::No) : int(Msg::OK);
    };
    QVERIFY(!SaveDocument(nullptr, exportLabels, exportLabels));
    const QString shown = prompts(env.messages).join(u'|');
    QVERIFY2(shown.contains(QStringLiteral("The file [%1] could not be written: %2\n").arg(path, words(ENOSPC))),
             qPrintable(shown));
    QVERIFY(!shown.contains(QLatin1String("Unknown error")));
    QVERIFY(!shown.contains(QLatin1String("File saved successfully")));
    QVERIFY(shown.endsWith(QLatin1String("The file was not saved.  Do you want to retry?|Could not finish process")));
    QCOMPARE(readBytes(path), Old);
    QVERIFY(g_bDirty);
    QCOMPARE(filesIn(disk), QStringList{name});
    QFile::remove(path);
}

// A save killed at any moment leaves the file either as it was or as it was to become.
void TestSaveFaults::killedSaveLeavesTheOldOrTheNewFile()
{
    FilesEnvironment env;
    RecordingProgress progress;
    QByteArray versions[2];
    for (int v = 0; v < 2; ++v) {
        FillDocument(32760, v ? QStringLiteral("new") : QStringLiteral("old"));
        const QString copy = env.tab(QStringLiteral("copy%1.csv").arg(v));
        SaveFile(copy, false);
        versions[v] = readBytes(copy);
        QVERIFY(versions[v].size() > 300000);
    }
    const QString path = env.tab(QStringLiteral("killed.csv"));
    QVERIFY(writeBytes(path, versions[0]));

    int seenNew = 0;
    for (int round = 0; round < 20; ++round) {
        const QTemporaryDir temporary;
        QProcess child;
        startChild(child, temporary, QStringLiteral("VANDREL_SAVE_FOR_EVER"), path);
        QVERIFY(child.waitForReadyRead(30000));
        QThread::usleep(QRandomGenerator::global()->bounded(150000));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        const QByteArray now = readBytes(path);
        QVERIFY2(now == versions[0] || now == versions[1], qPrintable(QStringLiteral("a mix of %1 bytes").arg(now.size())));
        seenNew += now == versions[1];
    }
    // Kills inside a write leave its temporary file behind: the old or the new file stood all the same.
    const qsizetype midWrite = filesIn(env.tabs()).filter(QStringLiteral(".tmp")).size();
    qInfo("the new file stood after %d of 20 kills; %d kills came inside a write", seenNew, int(midWrite));
}

// A file-size limit (ulimit -f) fails the save in the system's words, as a full disk does:
// the program lives on, the old file stays whole and the document stays changed.
void TestSaveFaults::fileSizeLimitFailsTheSave()
{
    FilesEnvironment env;
    const QString path = env.tab(QStringLiteral("limited.csv"));
    QVERIFY(writeBytes(path, Old));
    const QTemporaryDir temporary;
    QProcess child;
    startChild(child, temporary, QStringLiteral("VANDREL_SAVE_UNDER_FILE_LIMIT"), path);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit); // not ended by SIGXFSZ
    QCOMPARE(child.exitCode(), 0);
    const QString told = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(told.split(u'|'),
             (QStringList{"not saved", "changed",
                          QStringLiteral("The file [%1] could not be written: %2\nCalled form Sub:SaveFile")
                              .arg(path, words(EFBIG)),
                          "The file was not saved.  Do you want to retry?", "Could not finish process"}));
    QCOMPARE(readBytes(path), Old);
    QCOMPARE(filesIn(env.tabs()), QStringList{QStringLiteral("limited.csv")});
}

void TestSaveFaults::notEnoughMemoryKeepsTheOldFileAndTheChanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exportLabels");
    QTest::newRow("save") << "doc.csv" << false;
    QTest::newRow("export as text") << "labels.csv" << true;
    QTest::newRow("export as workbook") << "labels.xls" << true;
}

// Not enough memory to build the file: its message, the old file whole, the document
// changed and under its own name.
void TestSaveFaults::notEnoughMemoryKeepsTheOldFileAndTheChanges()
{
    QFETCH(QString, name);
    QFETCH(bool, exportLabels);
    FaultEnvironment env;
    const QString path = env.tab(name);
    QVERIFY(writeBytes(path, Old));
    const QString own = env.tab(QStringLiteral("own.csv"));
    g_sFileName = exportLabels ? own : path;
    env.dialogs.queue(path);
    env.messages.answerer = [](const MsgBoxRecord &box) {
        return box.prompt.startsWith(QLatin1String("Do you want to overwrite")) ? int(Msg::Yes) : int(Msg::OK);
    };
    SetMemoryFaultForTests([](MemoryUse use) { return use == MemoryUse::Saving; });
    if (exportLabels)
        ExportDocumentCommand();
    else
        QVERIFY(!SaveDocument(nullptr, false, false));
    SetMemoryFaultForTests({});
    QStringList shown = prompts(env.messages);
    if (exportLabels)
        shown.removeFirst(); // the overwrite question
    QCOMPARE(shown, (QStringList{NotEnoughMemoryMessage(), "Could not finish process"}));
    QCOMPARE(readBytes(path), Old);
    QVERIFY(g_bDirty);
    QCOMPARE(g_sFileName, exportLabels ? own : path);
    QCOMPARE(filesIn(env.tabs()), QStringList{name});
}

void TestSaveFaults::readOnlyFileSystemIsSaidInItsOwnWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a file there") << "doc.csv";
    QTest::newRow("a new file") << "new.csv";
}

// A file system mounted read-only is no lack of permission: the user is told what it is.
void TestSaveFaults::readOnlyFileSystemIsSaidInItsOwnWords()
{
    QFETCH(QString, name);
    const QString disk = qEnvironmentVariable("VANDREL_READ_ONLY_DISK");
    if (disk.isEmpty())
        QSKIP("no read-only file system could be mounted here (needs a mount namespace)");
    FaultEnvironment env;
    const QString path = disk + u'/' + name;
    env.messages.answerer = [](const MsgBoxRecord &box) {
        return box.prompt.startsWith(QLatin1String("The application encountered")) ? int(Msg::Cancel) : int(Msg::OK);
    };
    SaveFile(path, false);
    QVERIFY(g_bError);
    const QString shown = prompts(env.messages).join(u'|');
    QVERIFY2(shown.contains(u"\nError Nommer:75\nError Description:"_qs + words(EROFS) + u'|'), qPrintable(shown));
    QVERIFY(!shown.contains(QLatin1String("Permission denied")));
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("VANDREL_SAVE_UNDER_FILE_LIMIT"))
        saveUnderFileSizeLimit(argc, argv, qEnvironmentVariable("VANDREL_SAVE_UNDER_FILE_LIMIT"));
    if (qEnvironmentVariableIsSet("VANDREL_SAVE_FOR_EVER"))
        saveForEver(argc, argv, qEnvironmentVariable("VANDREL_SAVE_FOR_EVER"));
    QGuiApplication app(argc, argv);
    TestSaveFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savefaults.moc"
