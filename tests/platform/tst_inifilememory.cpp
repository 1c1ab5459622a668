/*
 * Checks that an IniText edited in memory gives the same sections, keys, values and bytes as an
 * IniFile whose edits go to a file. Each data row is written to a temporary file, both objects
 * start from it, and the same five edits are applied to each. After the read and after every edit,
 * the same lambda compares the file's bytes with expected and walks every section and key of both.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The settings a run keeps in memory (when it cannot use its file) behave as the same file
// on disk: same answers, same bytes.
class TestIniFileMemory : public QObject
{
    Q_OBJECT

private slots:
    void behavesAsTheFile_data();
    void behavesAsTheFile();
};

void TestIniFileMemory::behavesAsTheFile_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("settings") << QByteArray("; kept\r\n[Settings]\r\nPrinter=PDF\r\nOptType = 1\r\n\r\n[Paths]\r\nLables=/x/\r\n");
    QTest::newRow("Windows-1252, lone line ends, duplicates")
        << QByteArray("[settings]\rPrinter=Caf\xE9\n[Paths]\n[SETTINGS]\nprinter=second\nOptType='3'\n");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Settings]\r\nPrinter=\xC3\xA9\r\n");
}

void TestIniFileMemory::behavesAsTheFile()
{
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vandrels.ini"));
    // The empty row makes no file, so onDisk starts from a missing file and the lambda reads it as
    // empty bytes.
    if (!start.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(start);
    }
    IniFile onDisk(path);
    IniText inMemory(start);
    QByteArray expected = start; // the file is written only by a change

    const auto same = [&](const char *step) {
        QFile file(path);
        const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QVERIFY2(written == expected, step);
        const IniText held = *onDisk.read();
        QVERIFY2(held.sectionNames() == inMemory.sectionNames(), step);
        for (const QString &section : held.sectionNames()) {
            QVERIFY2(held.keyNames(section) == inMemory.keyNames(section), step);
            for (const QString &key : held.keyNames(section))
                QVERIFY2(onDisk.value(section, key) == inMemory.value(section, key), step);
        }
    };
    same("as read");
    // Names in other letters (settings, OPTTYPE, PATHS) require both sides to match sections and
    // keys ignoring case in the same way; New is absent from every row.
    const QList<std::function<bool(IniText &)>> steps{
        [](IniText &ini) { return ini.setValue(QStringLiteral("Settings"), QStringLiteral("Printer"), QStringLiteral("Ωmega")); },
        [](IniText &ini) { return ini.setValue(QStringLiteral("Paths"), QStringLiteral("Images"), QStringLiteral("/i/")); },
        [](IniText &ini) { return ini.setValue(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v")); },
        [](IniText &ini) { return ini.removeKey(QStringLiteral("settings"), QStringLiteral("OPTTYPE")); },
        [](IniText &ini) { return ini.removeSection(QStringLiteral("PATHS")); },
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QVERIFY(onDisk.edit(steps[i]));
        // Expected follows inMemory only when the step reports a change, as the file is rewritten
        // only then.
        if (steps[i](inMemory))
            expected = inMemory.toBytes();
        same(qPrintable(QStringLiteral("after step %1").arg(i + 1)));
        // A failed QVERIFY2 inside the lambda returns from the lambda alone, so the loop stops
        // here.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(inMemory.value(QStringLiteral("Settings"), QStringLiteral("Printer")), QStringLiteral("Ωmega"));
}

QTEST_GUILESS_MAIN(TestIniFileMemory)
#include "tst_inifilememory.moc"
