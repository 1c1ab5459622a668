/*
 * Exercises RegistryStore, which keeps keys and values in a text file of a header line, bracketed
 * backslash paths and "name"="data" lines. init gives each test its own numbered folder. Each test
 * works either through a RegistryStore on m_path or through the static parse and serialize, and
 * compares the file's raw bytes through writeBytes and bytes. The checks cover result codes, names
 * matched ignoring case but kept in their first spelling, listing order and escaping. They also
 * cover files that are missing, damaged, odd, unwritable or locked, which fileProblem reports and
 * which stay unchanged, and KeepInMemory stores that carry on in memory once a write fails.
 */
#include "platform/RegistryStore.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QTest>

namespace {
// Key paths put backslashes between names; kSettings and kPaths are subkeys of kApp, and the tests
// spell them in other letters to check that matching ignores case.
const QString kApp = u"SOFTWARE\\Marrowfield Series\\Vandrels"_qs;
const QString kSettings = kApp + u"\\Settings"_qs;
const QString kPaths = kApp + u"\\Paths"_qs;

// Turns the tests' \n line ends into the \r\n ones the store writes and encodes as UTF-8; the copy
// is needed because replace changes the string in place.
QByteArray crlf(const QString &text) { return QString(text).replace(u"\n"_qs, u"\r\n"_qs).toUtf8(); }
}

class TestRegistryStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The store file inside this test's own folder, set by init.
    QString m_path;
    // Counts tests so each gets a new folder name, 1 for the first.
    int m_test = 0;

    // QVERIFY here returns from this helper only, so a failed write does not by itself stop the
    // calling test.
    void writeBytes(const QByteArray &bytes) { QVERIFY(::writeBytes(m_path, bytes)); }
    QByteArray bytes() const { return ::readBytes(m_path); }

private slots:
    // A folder of its own per test: a store whose lock a test could not have is kept in
    // memory for the rest of the run.
    void init()
    {
        const QString folder = m_dir.filePath(QString::number(++m_test));
        QVERIFY(QDir().mkpath(folder));
        m_path = folder + u"/Vandrels.registry"_qs;
    }

    void namesIgnoreCaseAndKeepTheirSpelling()
    {
        RegistryStore store(m_path);
        int disposition = 0;
        QCOMPARE(store.createKey(kSettings, &disposition), Reg::Success);
        // Creating a key reports whether it was new; the same path in other letters then opens the
        // existing key.
        QCOMPARE(disposition, Reg::CreatedNewKey);
        QCOMPARE(store.createKey(u"software\\MARROWFIELD SERIES\\vandrels\\settings"_qs, &disposition), Reg::Success);
        QCOMPARE(disposition, Reg::OpenedExistingKey);
        QCOMPARE(store.setValue(kSettings, u"Printer"_qs, u"PDF"_qs), Reg::Success);
        // The second setValue names the same value in capitals and replaces its data, yet the file
        // keeps the first spelling Printer.
        QCOMPARE(store.setValue(kSettings.toUpper(), u"PRINTER"_qs, u"Office"_qs), Reg::Success);
        QString data;
        QCOMPARE(store.queryValue(kSettings.toLower(), u"printer"_qs, &data), Reg::Success);
        QCOMPARE(data, u"Office"_qs);
        QStringList names;
        // Listing through a lowercase path still returns the subkey as first spelled.
        QCOMPARE(store.subkeyNames(u"software\\marrowfield series"_qs, &names), Reg::Success);
        QCOMPARE(names, QStringList{u"Vandrels"_qs});
        // Only the key holding a value gets a section line, and its parents stay implicit in its
        // path; a blank line follows the header.
        QCOMPARE(bytes(), crlf(u"Vandrels registry store 1\n\n["_qs + kSettings + u"]\n\"Printer\"=\"Office\"\n"_qs));
    }

    // Another program holds the store's lock and does not let go: a call that changes
    // nothing answers at once, a change gives up after a few seconds and says why; from then
    // on the run's changes stay in memory, at once, and the file is left alone.
    void heldLockIsWaitedForAFewSeconds()
    {
        RegistryStore store(m_path, WhenUnwritable::KeepInMemory);
        QCOMPARE(store.createKey(kSettings), Reg::Success);
        QCOMPARE(store.setValue(kSettings, u"Printer"_qs, u"PDF"_qs), Reg::Success);
        const QByteArray before = bytes();
        const LockHolder holder(m_path, 10);
        QVERIFY(holder.holds());
        QElapsedTimer timer;
        timer.start();
        // Creating an existing key and setting a value to the data it already has, under another
        // spelling of its name, change nothing, so both return within a second despite the held
        // lock.
        QCOMPARE(store.createKey(kSettings), Reg::Success);
        QCOMPARE(store.setValue(kSettings, u"printer"_qs, u"PDF"_qs), Reg::Success);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        timer.restart();
        // A real change waits, gives up in under six seconds with CantWrite, and leaves the file's
        // bytes as they were.
        QCOMPARE(store.setValue(kSettings, u"Printer"_qs, u"Office Laser"_qs), Reg::CantWrite);
        QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(store.fileProblem().startsWith(u"Cannot write "_qs + m_path + u": it is being changed by another program"_qs),
                 qPrintable(store.fileProblem()));
        QCOMPARE(bytes(), before);

        timer.restart();
        // A second KeepInMemory store on the same path in the same run works from memory at once:
        // it sees the Office Laser data that never reached the file, and its changes leave the
        // file alone.
        RegistryStore again(m_path, WhenUnwritable::KeepInMemory);
        QCOMPARE(again.setValue(kSettings, u"Page Size"_qs, u"DL"_qs), Reg::Success);
        QCOMPARE(again.createKey(kPaths), Reg::Success);
        QCOMPARE(again.deleteValue(kSettings, u"Page Size"_qs), Reg::Success);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QString data;
        QCOMPARE(again.queryValue(kSettings, u"Printer"_qs, &data), Reg::Success);
        QCOMPARE(data, u"Office Laser"_qs);
        QCOMPARE(again.openKey(kPaths), Reg::Success);
        QCOMPARE(bytes(), before);
        // A store made with the default mode still reads the file, where Printer is PDF.
        QCOMPARE(RegistryStore(m_path).queryValue(kSettings, u"Printer"_qs, &data), Reg::Success); // the file
        QCOMPARE(data, u"PDF"_qs);
    }

    // A program that is busy writing the store takes the lock again and again; polling
    // seldom finds it free, so its writes give more time than a still holder gets, and a
    // change waits for the end of them instead of failing.
    void busyWriterIsWaitedFor()
    {
        RegistryStore store(m_path);
        QCOMPARE(store.createKey(kSettings), Reg::Success);
        const LockHolder writer(m_path, 7, LockHolder::Holding::Busy);
        QVERIFY(writer.holds());
        // Succeeds despite the busy holder, and a fresh store reads the new data back from the
        // file.
        QCOMPARE(store.setValue(kSettings, u"Printer"_qs, u"Office Laser"_qs), Reg::Success);
        QString value;
        QCOMPARE(RegistryStore(m_path).queryValue(kSettings, u"Printer"_qs, &value), Reg::Success);
        QCOMPARE(value, u"Office Laser"_qs);
    }

    // A key as deep as a path may go, of long names: writing it copied the path for every
    // level, half a gigabyte for this one.
    void writesADeepKeyInLittleMemory()
    {
        QStringList names;
        // Builds one name per allowed level, each 2000 characters of one letter cycling from a to
        // z.
        for (int i = 0; i < Reg::MaxDepth; ++i)
            names << QString(2000, QChar(u'a' + i % 26));
        // A store with one section naming the whole deep path, in the byte form serialize writes:
        // header, blank line, section line.
        const QByteArray text = u"Vandrels registry store 1\r\n\r\n["_qs.toUtf8() + names.join(u'\\').toUtf8() + "]\r\n";
        const std::optional<RegistryKey> root = RegistryStore::parse(text);
        QVERIFY(root);
        QFile clear(u"/proc/self/clear_refs"_qs);
        QFile status(u"/proc/self/status"_qs);
        // Writing 5 to clear_refs resets the peak resident size the kernel reports as VmHWM, so
        // the peak measured later belongs to serialize alone; where that interface is missing the
        // test skips.
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1 || !status.open(QIODevice::ReadOnly))
            QSKIP("the process's peak memory cannot be measured here");
        const auto statusKB = [&](const char *field) {
            status.seek(0);
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith(field))
                    return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
            return -1LL;
        };
        const qint64 before = statusKB("VmRSS:");
        QCOMPARE(RegistryStore::serialize(*root), text);
        // Growth is the peak during serialize minus the resident size before it, and must stay
        // under 64 MB.
        const qint64 grown = statusKB("VmHWM:") - before;
        QVERIFY2(grown < 64 * 1024, qPrintable(QStringLiteral("%1 KB").arg(grown)));
    }

    // Values in order of creation, subkeys in name order whatever the case, and nothing cut.
    void listsEverythingInItsOrder()
    {
        QString text = u"Vandrels registry store 1\n"_qs;
        for (const QString &name : {u"Font Settings"_qs, u"Settings"_qs, u"Form Position"_qs})
            text += u'[' + kApp + u'\\' + name + u"]\n"_qs;
        RegistryValues expected;
        for (int i = 2500; i > 0; --i) {
            // Values are created from Key 2500 down to Key 1, with data 200 to 499 characters
            // long; each Sub key is declared before its parent Paths.
            expected.append({u"Key "_qs + QString::number(i), QString(200 + i % 300, QChar(u'a' + i % 26))});
            text += u"["_qs + kPaths + u"\\Sub "_qs + QString::number(i) + u"]\n"_qs;
        }
        text += u"["_qs + kApp + u"\\paths]\n"_qs; // declared after its subkeys, in other letters
        for (const auto &[name, data] : expected)
            text += u'"' + name + u"\"=\""_qs + data + u"\"\n"_qs;
        writeBytes(text.toUtf8());

        RegistryStore store(m_path);
        QStringList names;
        QCOMPARE(store.subkeyNames(kApp, &names), Reg::Success);
        // Subkeys come sorted whatever the declaration order, and Paths keeps the spelling of its
        // first appearance as an implicit parent in the Sub sections, not the lowercase one
        // declared later.
        QCOMPARE(names, (QStringList{u"Font Settings"_qs, u"Form Position"_qs, u"Paths"_qs, u"Settings"_qs}));
        QCOMPARE(store.subkeyNames(kPaths, &names), Reg::Success);
        QCOMPARE(names.size(), 2500);
        QCOMPARE(names.first(), u"Sub 1"_qs);
        // Sorting compares text, so Sub 999 follows Sub 2500 because 9 sorts after 2.
        QCOMPARE(names.last(), u"Sub 999"_qs);
        RegistryValues values;
        QCOMPARE(store.values(kPaths, &values), Reg::Success);
        // Values keep creation order, from Key 2500 down, with no data cut.
        QCOMPARE(values, expected);
        QString data;
        QCOMPARE(store.queryValue(kPaths, u"key 299"_qs, &data), Reg::Success);
        // Key 299 is found through a lowercase name; its data is 200 + 299 % 300 = 499 characters.
        QCOMPARE(data.size(), 499);
    }

    void valuesOfAnyContentSurviveTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("data");
        // An empty name and empty data must survive like any other.
        QTest::newRow("empty") << "" << "";
        // Quotes, backslashes and a backslash sequence that looks like a hex escape must come back
        // as the same characters.
        QTest::newRow("quotes and backslashes") << "a \"b\" \\c" << "\"C:\\Program Files\\\" \\\\x41";
        QTest::newRow("line breaks, tab, NUL")
            << u"line\nbreak"_qs << u"one\r\ntwo\tthree"_qs + QChar(0) + u"\x7f end"_qs;
        QTest::newRow("looks like a key or a comment") << "[Paths]" << "; not a comment\n[Settings]";
        QTest::newRow("blanks around") << "  name  " << "   value   ";
        QTest::newRow("not ASCII") << "Ålesund" << "/srv/Ålesund/Tabs/ – 日本 😀";
        QTest::newRow("long") << "long" << QString(100000, u'x');
    }
    void valuesOfAnyContentSurviveTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, data);
        RegistryStore store(m_path);
        QCOMPARE(store.createKey(kSettings), Reg::Success);
        QCOMPARE(store.setValue(kSettings, u"before"_qs, u"1"_qs), Reg::Success);
        // The value sits between two others, so a badly escaped one would also spoil its
        // neighbours or their order.
        QCOMPARE(store.setValue(kSettings, name, data), Reg::Success);
        QCOMPARE(store.setValue(kSettings, u"after"_qs, u"2"_qs), Reg::Success);
        RegistryValues values;
        // A fresh store reads the file back, so the data must survive writing; with the header,
        // blank line and section line, the three values make the six line ends counted below.
        QCOMPARE(RegistryStore(m_path).values(kSettings, &values), Reg::Success);
        QCOMPARE(values, (RegistryValues{{u"before"_qs, u"1"_qs}, {name, data}, {u"after"_qs, u"2"_qs}}));
        // One line per value: nothing in a value can start a line of its own.
        QCOMPARE(bytes().count('\n'), 6);
    }

    void resultCodes_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<long>("code");
        QTest::newRow("open missing key") << "open" << kApp + u"\\Fonts"_qs << "" << Reg::FileNotFound;
        QTest::newRow("query missing value") << "query" << kSettings << "Printer" << Reg::FileNotFound;
        QTest::newRow("query in missing key") << "query" << kPaths << "Application" << Reg::FileNotFound;
        // setValue does not create a missing key.
        QTest::newRow("set in missing key") << "set" << kPaths << "Application" << Reg::FileNotFound;
        // An empty path stands for the root: it can be opened but takes no values and cannot be
        // deleted.
        QTest::newRow("set on the root") << "set" << "" << "x" << Reg::AccessDenied;
        QTest::newRow("delete missing value") << "deleteValue" << kSettings << "Printer" << Reg::FileNotFound;
        // kApp cannot be deleted while its Settings subkey exists.
        QTest::newRow("delete key with subkeys") << "deleteKey" << kApp << "" << Reg::AccessDenied;
        QTest::newRow("delete missing key") << "deleteKey" << kPaths << "" << Reg::FileNotFound;
        QTest::newRow("delete the root") << "deleteKey" << "" << "" << Reg::AccessDenied;
        QTest::newRow("list missing key") << "list" << kPaths << "" << Reg::FileNotFound;
        QTest::newRow("empty name in path") << "create" << u"SOFTWARE\\\\x"_qs << "" << Reg::BadPathname;
        QTest::newRow("trailing separator") << "create" << u"SOFTWARE\\"_qs << "" << Reg::BadPathname;
        QTest::newRow("leading separator") << "open" << u"\\SOFTWARE"_qs << "" << Reg::BadPathname;
        // 512 names of one letter are accepted and 513 are refused.
        QTest::newRow("too deep") << "create" << QStringList(513, u"k"_qs).join(u'\\') << "" << Reg::BadPathname;
        QTest::newRow("line break in key name") << "create" << u"SOFTWARE\\a\nb"_qs << "" << Reg::InvalidParameter;
        QTest::newRow("deepest allowed") << "create" << QStringList(512, u"k"_qs).join(u'\\') << "" << Reg::Success;
        QTest::newRow("open the root") << "open" << "" << "" << Reg::Success;
    }
    void resultCodes()
    {
        QFETCH(QString, call);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(long, code);
        RegistryStore store(m_path);
        // Every row starts from a store holding only kSettings and its implicit parents.
        QCOMPARE(store.createKey(kSettings), Reg::Success);
        QString data;
        QStringList names;
        // Starts at -1 so a call name not handled below fails the compare.
        long result = -1;
        if (call == u"open")
            result = store.openKey(path);
        else if (call == u"query")
            result = store.queryValue(path, name, &data);
        else if (call == u"set")
            result = store.setValue(path, name, u"1"_qs);
        else if (call == u"deleteValue")
            result = store.deleteValue(path, name);
        else if (call == u"deleteKey")
            result = store.deleteKey(path);
        else if (call == u"list")
            result = store.subkeyNames(path, &names);
        else if (call == u"create")
            result = store.createKey(path);
        QCOMPARE(result, code);
        // None of these codes is a file problem, so fileProblem stays empty.
        QCOMPARE(store.fileProblem(), QString());
    }

    void deletesValuesAndEmptyKeys()
    {
        RegistryStore store(m_path);
        QCOMPARE(store.createKey(kSettings), Reg::Success);
        QCOMPARE(store.setValue(kSettings, u"Printer"_qs, u"PDF"_qs), Reg::Success);
        QCOMPARE(store.setValue(kSettings, u"OptType"_qs, u"3"_qs), Reg::Success);
        // Deleting a value matches its name ignoring case and keeps the others.
        QCOMPARE(store.deleteValue(kSettings, u"PRINTER"_qs), Reg::Success);
        RegistryValues values;
        QCOMPARE(store.values(kSettings, &values), Reg::Success);
        QCOMPARE(values, (RegistryValues{{u"OptType"_qs, u"3"_qs}}));
        QCOMPARE(store.deleteKey(kSettings.toLower()), Reg::Success); // its values go with it
        QCOMPARE(store.openKey(kSettings), Reg::FileNotFound);
        QCOMPARE(store.openKey(kApp), Reg::Success); // an emptied key stays
        // kApp, left without subkeys, now gets its own section line with no values under it.
        QCOMPARE(bytes(), crlf(u"Vandrels registry store 1\n\n["_qs + kApp + u"]\n"_qs));
    }

    void missingFileIsAnEmptyStoreCreatedByTheFirstChange()
    {
        RegistryStore store(m_path);
        QString data;
        // Reads of a missing file behave as an empty store and do not create the file; the root
        // lists no subkeys.
        QCOMPARE(store.queryValue(kSettings, u"Printer"_qs, &data), Reg::FileNotFound);
        QStringList names;
        QCOMPARE(store.subkeyNames(QString(), &names), Reg::Success);
        QVERIFY(names.isEmpty());
        QVERIFY(!QFile::exists(m_path));
        QCOMPARE(store.createKey(kSettings), Reg::Success);
        QVERIFY(QFile::exists(m_path));

        // The store does not create missing folders: with gone absent, the first change fails with
        // CantWrite and names the path.
        RegistryStore nowhere(m_dir.filePath(u"gone/Vandrels.registry"_qs));
        QCOMPARE(nowhere.createKey(kSettings), Reg::CantWrite);
        QVERIFY2(nowhere.fileProblem().startsWith(u"Cannot write "_qs + m_dir.filePath(u"gone/Vandrels.registry"_qs)),
                 qPrintable(nowhere.fileProblem()));
    }

    // A file that is not a store, or a damaged one, fails every call with the reason and
    // stays exactly as it was.
    void badFilesAreReportedAndNeverRewritten_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem");
        const QString header = u"Vandrels registry store 1\n"_qs;
        QTest::newRow("an INI file") << crlf(u"[Settings]\nPrinter=PDF\n"_qs) << "is not a Vandrels registry file";
        QTest::newRow("another header") << crlf(u"Vandrels registry store 2\n"_qs) << "is not a Vandrels registry file";
        QTest::newRow("binary") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10)
                                << "is not a Vandrels registry file";
        QTest::newRow("not UTF-8") << crlf(header + u"[A]\n\"k\"=\"v\"\n"_qs) + "\"x\"=\"\xE9\"\r\n"
                                   << "is damaged: line 4 is not UTF-8 text";
        // A header that is not valid UTF-8 counts as not a store at all rather than as a damaged
        // one.
        QTest::newRow("header not UTF-8") << QByteArray("Vandrels registry store 1\xE9\r\n")
                                          << "is not a Vandrels registry file";
        QTest::newRow("value before a key") << crlf(header + u"\"k\"=\"v\"\n"_qs)
                                            << "is damaged: line 2 holds a value before any key";
        QTest::newRow("unclosed quote") << crlf(header + u"[A]\n\"k\"=\"v\n"_qs) << "is damaged: line 3 is not a value";
        // Only some escapes are accepted: a backslash followed by n is refused, and a hex escape
        // needs two digits.
        QTest::newRow("unknown escape") << crlf(header + u"[A]\n\"k\"=\"\\n\"\n"_qs) << "is damaged: line 3 is not a value";
        QTest::newRow("short hex escape") << crlf(header + u"[A]\n\"k\"=\"\\x4\"\n"_qs) << "is damaged: line 3 is not a value";
        QTest::newRow("text after the value") << crlf(header + u"[A]\n\"k\"=\"v\" x\n"_qs)
                                              << "is damaged: line 3 is not a value";
        // Value names and key paths are compared ignoring case, so k and K, or A\B and a\b,
        // collide.
        QTest::newRow("value twice") << crlf(header + u"[A]\n\"k\"=\"1\"\n\"K\"=\"2\"\n"_qs)
                                     << "is damaged: line 4 names a value a second time";
        QTest::newRow("key twice") << crlf(header + u"[A\\B]\n[a\\b]\n"_qs) << "is damaged: line 3 names a key a second time";
        QTest::newRow("empty key name") << crlf(header + u"[A\\\\B]\n"_qs) << "is damaged: line 2 does not name a key";
        QTest::newRow("stray text") << crlf(header + u"[A]\nPrinter=PDF\n"_qs)
                                    << "is damaged: line 3 is not a key, a value or a comment";
        QTest::newRow("unclosed key") << crlf(header + u"[A\n"_qs) << "is damaged: line 2 is not a key, a value or a comment";
    }
    void badFilesAreReportedAndNeverRewritten()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        writeBytes(file);
        RegistryStore store(m_path);
        const QString expected = u"The registry file "_qs + m_path + u' ' + problem + u'.';
        QString data;
        QStringList names;
        RegistryValues values;
        // A braced list runs the calls left to right, and each one, reads included, must return
        // BadDb.
        const QList<long> codes{store.createKey(kSettings),
                                store.openKey(QString()),
                                store.queryValue(kSettings, u"Printer"_qs, &data),
                                store.setValue(kSettings, u"Printer"_qs, u"PDF"_qs),
                                store.deleteValue(kSettings, u"Printer"_qs),
                                store.deleteKey(kSettings),
                                store.subkeyNames(QString(), &names),
                                store.values(kSettings, &values)};
        for (long code : codes)
            QCOMPARE(code, Reg::BadDb);
        QCOMPARE(store.fileProblem(), expected);
        // Even the calls that would change the store leave the file's bytes untouched.
        QCOMPARE(bytes(), file);
    }

    // Two programs changing the store at once: every change of both is kept.
    void twoProgramsWritingAtOnceLoseNothing()
    {
        QCOMPARE(RegistryStore(m_path).createKey(kSettings), Reg::Success);
        // Each writer fills its own key with 200 values while the other writes at the same time.
        const QList<int> statuses = runInProcessesAtOnce(2, [this](int writer) {
            RegistryStore store(m_path);
            const QString key = kApp + u"\\Writer %1"_qs.arg(writer);
            bool ok = store.createKey(key) == Reg::Success;
            for (int i = 0; i < 200; ++i)
                ok = store.setValue(key, u"Value %1"_qs.arg(i), u"%1.%2"_qs.arg(writer).arg(i)) == Reg::Success && ok;
            return ok;
        });
        QVERIFY(allSucceeded(statuses));
        RegistryStore store(m_path);
        int found = 0;
        for (int writer = 0; writer < 2; ++writer) {
            RegistryValues values;
            QCOMPARE(store.values(kApp + u"\\Writer %1"_qs.arg(writer), &values), Reg::Success);
            for (int i = 0; i < values.size(); ++i)
                found += values[i] == qMakePair(u"Value %1"_qs.arg(i), u"%1.%2"_qs.arg(writer).arg(i));
        }
        QCOMPARE(found, 400);
    }

    // Reading takes time in proportion to the file, however many values one key holds.
    void manyValuesInOneKeyReadInLinearTime()
    {
        // This file has no blank line after the header, which the reader accepts.
        QByteArray file = "Vandrels registry store 1\r\n[" + kSettings.toUtf8() + "]\r\n";
        for (int i = 0; i < 40000; ++i)
            file += "\"Value " + QByteArray::number(i) + "\"=\"" + QByteArray::number(i * 7) + "\"\r\n";
        writeBytes(file);
        QElapsedTimer timer;
        timer.start();
        RegistryValues values;
        QCOMPARE(RegistryStore(m_path).values(kSettings, &values), Reg::Success);
        const qint64 elapsed = timer.elapsed();
        qInfo("40,000 values of one key read in %lld ms", elapsed);
        QCOMPARE(values.size(), 40000);
        // The last value is Value 39999 with data 39999 × 7 = 279993.
        QCOMPARE(values.back(), qMakePair(u"Value 39999"_qs, u"279993"_qs));
        QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));
    }

    // A FIFO, a device or a huge file in the store's place is never read: it fails at once
    // as an unreadable file, and is left as it is, with no lock file beside it or its target.
    void onlyRegularFilesOfSensibleSizeAreRead_data()
    {
        addOddFileRows();
    }
    void onlyRegularFilesOfSensibleSizeAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QVERIFY(makeOddFile(m_path, kind));
        const QStringList locksBefore = lockFilesFor(m_path);
        RegistryStore store(m_path);
        QStringList names;
        QCOMPARE(store.subkeyNames(QString(), &names), Reg::CantRead);
        // The reason depends on the kind of file and comes from the data row.
        QCOMPARE(store.fileProblem(), u"Cannot read "_qs + m_path + u": "_qs + reason);
        QCOMPARE(store.createKey(kSettings), Reg::CantRead);
        // The odd file is left as it was: either not a regular file at all or the huge one still
        // 16 MiB plus one byte long.
        QVERIFY(!QFileInfo(m_path).isFile() || QFileInfo(m_path).size() == 16 * 1024 * 1024 + 1);
        QCOMPARE(lockFilesFor(m_path), locksBefore);
        QFile::remove(m_path);
    }

    // A file this user may not write: each change that needs it fails, or, for a caller that
    // keeps the store in memory, the first one fails and the run's changes, that one
    // included, are read back from memory: a value set, a value and a key deleted.
    void unreadableAndUnwritableFiles_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("fail") << false;
        QTest::newRow("keep in memory") << true;
    }
    void unreadableAndUnwritableFiles()
    {
        QFETCH(bool, keep);
        const WhenUnwritable when = keep ? WhenUnwritable::KeepInMemory : WhenUnwritable::Fail;
        // A folder in the file's place is a read failure, and even KeepInMemory does not switch to
        // memory for it.
        QVERIFY(QDir().mkdir(m_path)); // a folder where the file should be
        RegistryStore store(m_path, when);
        QCOMPARE(store.createKey(kSettings), Reg::CantRead);
        QCOMPARE(store.fileProblem(), u"Cannot read "_qs + m_path + u": it is a folder"_qs);
        QVERIFY(!store.heldInMemory());
        // Once the folder is gone the same store goes back to the file: the read failure does not
        // stick.
        QDir().rmdir(m_path);

        QCOMPARE(store.createKey(kSettings), Reg::Success);
        QCOMPARE(store.setValue(kSettings, u"Printer"_qs, u"PDF"_qs), Reg::Success);
        QCOMPARE(store.setValue(kSettings, u"Page Size"_qs, u"A4"_qs), Reg::Success);
        const QByteArray before = bytes();
        QString data;
        QList<long> codes;
        RegistryValues values;
        {
            // The folder stays writable: only the file's own mode refuses the write.
            ReadOnlyGuard readOnly(m_path);
            // The test is skipped where the guard could not make the file read-only.
            SKIP_UNLESS_ACTIVE(readOnly);
            QCOMPARE(store.setValue(kSettings, u"Printer"_qs, u"Other"_qs), Reg::CantWrite);
            QCOMPARE(store.fileProblem(), u"Cannot write "_qs + m_path + u": Permission denied"_qs);
            QCOMPARE(store.heldInMemory(), keep);
            QCOMPARE(store.queryValue(kSettings, u"Printer"_qs, &data), Reg::Success);
            // A successful call clears the problem the failed write left.
            QCOMPARE(store.fileProblem(), QString());
            // In Fail mode the two changes fail, deleting kPaths finds no key, and setting Printer
            // to its current data PDF changes nothing and succeeds; in KeepInMemory mode all four
            // succeed in memory.
            codes << store.deleteValue(kSettings, u"Page Size"_qs) << store.createKey(kPaths)
                  << store.deleteKey(kPaths) << store.setValue(kSettings, u"Printer"_qs, data);
            store.values(kSettings, &values);
        }
        QCOMPARE(data, keep ? u"Other"_qs : u"PDF"_qs);
        if (keep) {
            QCOMPARE(codes, (QList<long>{Reg::Success, Reg::Success, Reg::Success, Reg::Success}));
            QCOMPARE(values, (RegistryValues{{u"Printer"_qs, u"Other"_qs}}));
            QCOMPARE(store.openKey(kPaths), Reg::FileNotFound);
        } else {
            QCOMPARE(codes, (QList<long>{Reg::CantWrite, Reg::CantWrite, Reg::FileNotFound, Reg::Success}));
            QCOMPARE(values, (RegistryValues{{u"Printer"_qs, u"PDF"_qs}, {u"Page Size"_qs, u"A4"_qs}}));
        }
        // In both modes the file's bytes are those from before the guard.
        QCOMPARE(bytes(), before);
    }

    // What people write by hand: a byte-order mark, comments, any line ends, keys out of
    // order and parents left implicit. Writing it back gives the same hierarchy.
    void readsHandWrittenFilesAndWritesThemBackTheSame()
    {
        // The header follows a byte-order mark and ends with a lone \n, the comment with a lone
        // \r; blanks stand before lines, after a bracket and around =, the last line has no line
        // end, and one value has an empty name.
        const QByteArray file = "\xEF\xBB\xBFVandrels registry store 1\n; moved from the old machine\r"
                                "[SOFTWARE\\Marrowfield Series\\Vandrels\\Paths]\r\n"
                                "  \"Application\" = \"C:\\\\Vandrels\\\\\"\n"
                                "\n\t[software\\marrowfield series\\vandrels\\Font Settings]  \n"
                                "\"Font Name 1\"=\"Arial\"\r\n"
                                "[SOFTWARE\\Marrowfield Series\\Vandrels\\Form Position\\Old]\r\n"
                                "[SOFTWARE]\r\n\"\"=\"default \\x41\\x0a\"";
        QString error;
        const auto root = RegistryStore::parse(file, &error);
        QVERIFY2(root, qPrintable(error));
        QCOMPARE(root->subkeys.size(), size_t(1));
        const RegistryKey &software = root->subkeys[0];
        // SOFTWARE, declared last, is the root's only subkey; its empty-named value has its
        // escapes turned into the characters shown.
        QCOMPARE(software.values, (RegistryValues{{QString(), u"default A\n"_qs}}));
        // The middle level is implicit, and Vandrels keeps the spelling of its first appearance.
        const RegistryKey &app = software.subkeys[0].subkeys[0];
        QCOMPARE(app.name, u"Vandrels"_qs);
        // Font Settings, Form Position and Paths come sorted; Form Position exists only as the
        // parent of Old.
        QCOMPARE(app.subkeys.size(), size_t(3));
        QCOMPARE(app.subkeys[0].name, u"Font Settings"_qs);
        QCOMPARE(app.subkeys[1].subkeys[0].name, u"Old"_qs);
        // Doubled backslashes in the file become single ones in the data.
        QCOMPARE(app.subkeys[2].values, (RegistryValues{{u"Application"_qs, u"C:\\Vandrels\\"_qs}}));
        const QByteArray written = RegistryStore::serialize(*root);
        // Serializing and parsing again gives the same tree, and a second serialize gives the same
        // bytes.
        QCOMPARE(RegistryStore::parse(written), root);
        QCOMPARE(RegistryStore::serialize(*RegistryStore::parse(written)), written);
        // Empty bytes parse to an empty root, with no header needed.
        QCOMPARE(RegistryStore::parse(QByteArray()), RegistryKey{});
    }

    void locationIsBesideTheIniFileUnlessTheEnvironmentNamesIt()
    {
        // qgetenv gives a null array for an unset variable, so the end can tell unset from
        // set-but-empty and restore either.
        const QByteArray saved = qgetenv("VANDREL_REGISTRY");
        qunsetenv("VANDREL_REGISTRY");
        App::SetPath(m_dir.path());
        // Without the variable the store sits in the folder given to App::SetPath.
        QCOMPARE(RegistryStore::Location(), m_dir.path() + u"/Vandrels.registry"_qs);
        qputenv("VANDREL_REGISTRY", "/var/lib/vandrels/store");
        QCOMPARE(RegistryStore::Location(), u"/var/lib/vandrels/store"_qs);
        // A store made without a path uses Location.
        QCOMPARE(RegistryStore().path(), u"/var/lib/vandrels/store"_qs);
        if (saved.isNull())
            qunsetenv("VANDREL_REGISTRY");
        else
            qputenv("VANDREL_REGISTRY", saved);
    }
};

QTEST_APPLESS_MAIN(TestRegistryStore)
#include "tst_registrystore.moc"
