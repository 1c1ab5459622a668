/*
 * Tests IniFile, the settings-file reader and writer, against a file in a temporary folder, each
 * function starting with no file at m_path. They cover reading values (any case, trimmed names,
 * quotes, first duplicate wins, UTF-8 or Windows-1252 per line) and writing through the file-local
 * store helper, which asks IniFile::refusalReason before making one edit. They also cover deleting
 * keys and sections and listing names, plus the failure paths: read-only, odd or missing files,
 * and system errors injected through AtomicFile::SetFaultForTests. Other tests check that two
 * processes writing at once both keep their changes, that stale temporary files are removed, and
 * that an unchanged file is parsed once.
 */
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/stat.h>

using OptText = std::optional<QString>;
// Registers std::optional<QString> with the meta-type system so QTest columns and QFETCH can carry
// it. An empty optional means the key is absent, which is a different result from an empty value.
Q_DECLARE_METATYPE(OptText)

namespace {
// "\n" in the tables stands for CR LF in the file.
QByteArray crlf(const QString &text) { return QString(text).replace(u"\n"_qs, u"\r\n"_qs).toUtf8(); }

// A value written as the settings store writes it: asked of refusalReason first, then set in
// one edit of the file.
bool store(IniFile ini, const QString &section, const QString &key, const QString &value, QString *error = nullptr)
{
    // A non-empty refusal stops the store before the file is opened, so a refused value leaves the
    // bytes on disk as they were and reports the refusal text.
    if (const QString refusal = IniFile::refusalReason(section, key, value); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    // The whole change runs inside one edit call, so the read, the change and the write happen
    // together. Its result and any error message are passed straight back to the test.
    return ini.edit([&](IniText &text) { return text.setValue(section, key, value); }, error);
}

}

class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by init() before each test function; every test reads and writes this one path inside
    // m_dir.
    QString m_path;

    // Truncate makes a shorter content replace the file fully instead of leaving old bytes at its
    // end; the file is closed, and so written, when f goes out of scope.
    void writeBytes(const QByteArray &bytes)
    {
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that cannot be opened gives an empty array, so a missing file and an empty file
    // compare the same here.
    QByteArray bytes() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // QTestLib calls init before each test function and each of its data rows, so every row
        // starts with no file; removing a missing file just returns false.
        m_path = m_dir.filePath(u"Vandrels.ini"_qs);
        QFile::remove(m_path);
    }

    void readsAsTheProfileFunctionsDid_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<OptText>("expected");
        // One file holding every reading case. crlf turns its line ends into CR LF, so the rows
        // below also prove that CR LF is handled.
        const QByteArray settings = crlf(u"; written by hand\n[Settings]\nOptType=3\nEmpty=\n"
                                         "  Page Size  =  DL  \n\tTabbed\t=\tx\t\nQuoted=\"  A4 \"\nSingle='B'\n"
                                         "Unmatched=\"C'\nInner=a \"b\" c\nEquals=a=b\n;Hidden=1\n#Hidden2=1\n"
                                         "junk line\nTwice=first\nTwice=second\n[Paths]\nApplication=/opt/\n"_qs);
        QTest::newRow("exact") << settings << "Settings" << "OptType" << OptText(u"3"_qs);
        // Both the section and the key are matched without regard to case, after the blanks around
        // them are dropped, so " settings " and "page size" find "Page Size  =  DL".
        QTest::newRow("any case, blanks around names") << settings << " settings " << "page size" << OptText(u"DL"_qs);
        QTest::newRow("tabs around") << settings << "Settings" << "Tabbed" << OptText(u"x"_qs);
        QTest::newRow("empty value") << settings << "Settings" << "Empty" << OptText(u""_qs);
        QTest::newRow("missing key") << settings << "Settings" << "Printer" << OptText();
        QTest::newRow("missing section") << settings << "Fonts" << "OptType" << OptText();
        QTest::newRow("key of another section") << settings << "Paths" << "OptType" << OptText();
        QTest::newRow("double quotes dropped, inside kept") << settings << "Settings" << "Quoted" << OptText(u"  A4 "_qs);
        QTest::newRow("single quotes dropped") << settings << "Settings" << "Single" << OptText(u"B"_qs);
        // Quotes are dropped only as a matching pair around the whole value; a double quote closed
        // by a single quote stays in the text.
        QTest::newRow("unmatched quotes kept") << settings << "Settings" << "Unmatched" << OptText(u"\"C'"_qs);
        QTest::newRow("inner quotes kept") << settings << "Settings" << "Inner" << OptText(u"a \"b\" c"_qs);
        QTest::newRow("value holds =") << settings << "Settings" << "Equals" << OptText(u"a=b"_qs);
        QTest::newRow("; comment is no key") << settings << "Settings" << ";Hidden" << OptText();
        QTest::newRow("# comment is no key") << settings << "Settings" << "#Hidden2" << OptText();
        // Of two lines with the same key in one section, the first is the one read.
        QTest::newRow("first of two") << settings << "Settings" << "Twice" << OptText(u"first"_qs);
        QTest::newRow("last section") << settings << "PATHS" << "application" << OptText(u"/opt/"_qs);
        QTest::newRow("LF line ends") << QByteArray("[A]\nk=1\nj=2\n") << "A" << "j" << OptText(u"2"_qs);
        QTest::newRow("CR line ends") << QByteArray("[A]\rk=1\rj=2") << "A" << "j" << OptText(u"2"_qs);
        // A key above the first header belongs to no section, so it is not found under [A].
        QTest::newRow("key before any section") << QByteArray("k=1\r\n[A]\r\n") << "A" << "k" << OptText();
        // The header "[a]b]" reads as the name "a]b", so a ']' inside the name does not end it.
        QTest::newRow("section name with ]") << QByteArray("[a]b]\r\nk=1\r\n") << "a]b" << "k" << OptText(u"1"_qs);
        QTest::newRow("UTF-8 BOM dropped") << QByteArray("\xEF\xBB\xBF[A]\r\nk=\xC3\xA9t\xC3\xA9\r\n") << "A" << "k"
                                           << OptText(u"été"_qs);
        // A line that is not valid UTF-8 is decoded as Windows-1252, and the expected value shows
        // the bytes above 0x7F that Windows-1252 maps to punctuation.
        QTest::newRow("Windows-1252") << QByteArray("[A]\r\nk=\xE9t\xE9 \x80\x96\r\n") << "A" << "k"
                                      << OptText(u"été €–"_qs);
        // An empty file column means no file is written at all, so reading a missing file must
        // give no value and no error.
        QTest::newRow("no file") << QByteArray() << "A" << "k" << OptText();
    }
    void readsAsTheProfileFunctionsDid()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(OptText, expected);
        if (!file.isEmpty())
            writeBytes(file);
        QString error;
        QCOMPARE(IniFile(m_path).value(section, key, &error), expected);
        // Neither a missing key, a missing section nor a missing file counts as an error; error
        // stays empty.
        QCOMPARE(error, QString());
    }

    void writesInPlaceKeepingTheRest_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after");
        const QString file = u"; top comment\n[Settings]\nOptType = 3\n; about paths\n\n[Paths]\nApplication=/opt/\n"_qs;
        QTest::newRow("new file") << QString() << "Settings" << "Ask before delete" << "True"
                                  << "[Settings]\nAsk before delete=True\n";
        // The key is matched without regard to case, but the section and key keep the file's
        // spelling. The changed line is rewritten as "Key=value" without the blanks that were
        // around '='.
        QTest::newRow("update keeps the file's spelling")
            << file << "SETTINGS" << "opttype" << "5"
            << "; top comment\n[Settings]\nOptType=5\n; about paths\n\n[Paths]\nApplication=/opt/\n";
        // A new key goes right after the section's last key line, ahead of the comment and blank
        // line that lead into the next section.
        QTest::newRow("new key after the section's last key")
            << file << "settings" << "Page Size" << "A4"
            << "; top comment\n[Settings]\nOptType = 3\nPage Size=A4\n; about paths\n\n[Paths]\nApplication=/opt/\n";
        QTest::newRow("new key in the last section")
            << file << "Paths" << "Images" << "/opt/Images/"
            << "; top comment\n[Settings]\nOptType = 3\n; about paths\n\n[Paths]\nApplication=/opt/\nImages=/opt/Images/\n";
        // A new section is appended at the end of the file, after one blank line.
        QTest::newRow("new section at the end")
            << file << "Form Position" << "Options" << "1,2,3,4"
            << "; top comment\n[Settings]\nOptType = 3\n; about paths\n\n[Paths]\nApplication=/opt/\n\n"
               "[Form Position]\nOptions=1,2,3,4\n";
        // In a section with no keys, the new key goes right after the header, before the section's
        // comment.
        QTest::newRow("section without keys") << u"[A]\n; nothing yet\n[B]\nk=1\n"_qs << "a" << "n" << "2"
                                              << "[A]\nn=2\n; nothing yet\n[B]\nk=1\n";
        QTest::newRow("empty value") << u"[A]\nk=1\n"_qs << "A" << "k" << "" << "[A]\nk=\n";
        // The value is written as given, with no quoting or escaping added; reading it back would
        // drop the quotes.
        QTest::newRow("value with quotes stored as given") << u"[A]\nk=1\n"_qs << "A" << "k" << "\"x\"" << "[A]\nk=\"x\"\n";
    }
    void writesInPlaceKeepingTheRest()
    {
        QFETCH(QString, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, after);
        if (!before.isEmpty())
            writeBytes(crlf(before));
        QString error;
        QVERIFY(store(IniFile(m_path), section, key, value, &error));
        // Both sides are compared as text so that a failure prints readable lines; the CR LF
        // expected in the result comes from crlf as well.
        QCOMPARE(QString::fromUtf8(bytes()), QString::fromUtf8(crlf(after)));
    }

    // Rewriting the file re-encodes the untouched Windows-1252 line too, so the written file is
    // UTF-8 throughout.
    void rewriteTurnsWindows1252IntoUtf8()
    {
        writeBytes("[A]\r\nname=Caf\xE9\r\nk=1\r\n");
        QVERIFY(store(IniFile(m_path), u"A"_qs, u"k"_qs, u"2"_qs));
        QCOMPARE(bytes(), QByteArray("[A]\r\nname=Caf\xC3\xA9\r\nk=2\r\n"));
    }

    // One hand-edited Windows-1252 line must not re-encode the UTF-8 lines around it.
    void encodingIsDecidedLineByLine()
    {
        // Only the hand-written comment line is invalid UTF-8. The lines around it must decode as
        // UTF-8 and not be forced into Windows-1252 as a whole file.
        writeBytes("[Paths]\r\nLables=/srv/\xC3\x85lesund/Tabs/\r\n; caf\xE9 by hand\r\nImages=/srv/\xC3\x85/\r\n");
        IniFile ini(m_path);
        QCOMPARE(ini.value(u"Paths"_qs, u"Lables"_qs), OptText(u"/srv/Ålesund/Tabs/"_qs));
        QVERIFY(store(ini, u"Paths"_qs, u"Application"_qs, u"/srv/"_qs));
        // After the write the comment line is also UTF-8, and the new key comes after the
        // section's last key, "Images".
        QCOMPARE(bytes(), QByteArray("[Paths]\r\nLables=/srv/\xC3\x85lesund/Tabs/\r\n; caf\xC3\xA9 by hand\r\n"
                                     "Images=/srv/\xC3\x85/\r\nApplication=/srv/\r\n"));
    }

    // Settings are written on every page change: a write that changes nothing must not
    // touch the file. A rewrite would turn these LF line ends into CR LF.
    void unchangedValueLeavesTheFileAlone_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("same value") << "No Of Pages" << "4";
        QTest::newRow("other case of key") << "no of pages" << "4";
        // The file holds "PDF" in quotes, which reads as PDF, so storing PDF counts as no change.
        QTest::newRow("quoted in the file") << "Printer" << "PDF";
        // Storing "\"x\"" would write the line Odd="x", which is already there byte for byte, so
        // this also counts as no change.
        QTest::newRow("same line text") << "Odd" << "\"x\"";
    }
    void unchangedValueLeavesTheFileAlone()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The file uses LF line ends, and any rewrite turns them into CR LF, so the byte
        // comparison below proves that nothing was written.
        const QByteArray file("[Settings]\nNo Of Pages = 4\nPrinter=\"PDF\"\nOdd=\"x\"\n");
        writeBytes(file);
        QVERIFY(store(IniFile(m_path), u"Settings"_qs, key, value));
        QCOMPARE(bytes(), file);
    }

    void refusesWhatWouldBreakTheLines_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("LF in value") << "Settings" << "Printer" << "PDF\n[Paths]";
        QTest::newRow("CR in value") << "Settings" << "Printer" << "PDF\rx=1";
        QTest::newRow("NUL in value") << "Settings" << "Printer" << u"PDF"_qs + QChar(0) + u"x"_qs;
        QTest::newRow("LF in key") << "Settings" << "a\nb" << "1";
        QTest::newRow("CR in section") << "Set\rtings" << "a" << "1";
        QTest::newRow("= in key") << "Settings" << "a=b" << "1";
        // A key starting with '[' would read back as a section header.
        QTest::newRow("key opening a section") << "Settings" << "[Paths]" << "1";
        // A key that starts with ';' after its blanks would read back as a comment line.
        QTest::newRow("key as a comment") << "Settings" << " ;a" << "1";
        QTest::newRow("key as # comment") << "Settings" << "#a" << "1";
    }
    void refusesWhatWouldBreakTheLines()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray file = crlf(u"[Settings]\nPrinter=PDF\n"_qs);
        writeBytes(file);
        QString error;
        QVERIFY(!store(IniFile(m_path), section, key, value, &error));
        QVERIFY(!error.isEmpty());
        // A refusal must leave the file exactly as it was, besides giving a non-empty reason.
        QCOMPARE(bytes(), file);
    }

    void deletes_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key"); // empty: the whole section
        QTest::addColumn<QString>("after");
        const QString file = u"[A]\nx=1\n;note\ny=2\n\n; about B\n[B]\nz=3\n[a]\nX=4\n"_qs;
        // removeKey removes the key, matched without regard to case, from every section of that
        // name: both "x" under [A] and "X" under [a] go. The [a] header stays, now empty.
        QTest::newRow("key, every copy") << "A" << "X" << "[A]\n;note\ny=2\n\n; about B\n[B]\nz=3\n[a]\n";
        QTest::newRow("missing key") << "B" << "x" << file;
        // Removing a section removes each copy of it with all of its lines, including the "; note"
        // inside [A]. The blank line and the comment before [B] are kept.
        QTest::newRow("section, every copy, next comment kept") << "a" << "" << "\n; about B\n[B]\nz=3\n";
        // The comment and blank line before [B] stay even though [B] itself is gone; they now lead
        // into [a].
        QTest::newRow("last section") << "B" << "" << "[A]\nx=1\n;note\ny=2\n\n; about B\n[a]\nX=4\n";
        QTest::newRow("missing section") << "C" << "" << file;
    }
    void deletes()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, after);
        writeBytes(crlf(u"[A]\nx=1\n;note\ny=2\n\n; about B\n[B]\nz=3\n[a]\nX=4\n"_qs));
        IniFile ini(m_path);
        // An empty key in the row selects removeSection; any other key selects removeKey.
        QVERIFY(key.isEmpty() ? ini.removeSection(section) : ini.removeKey(section, key));
        QCOMPARE(QString::fromUtf8(bytes()), QString::fromUtf8(crlf(after)));
    }

    // Deleting from a file that does not exist succeeds and must not create the file.
    void deletingFromNoFileCreatesNone()
    {
        QVERIFY(IniFile(m_path).removeKey(u"A"_qs, u"k"_qs));
        QVERIFY(IniFile(m_path).removeSection(u"A"_qs));
        QVERIFY(!QFile::exists(m_path));
    }

    void listsNamesInFileOrderOnce()
    {
        writeBytes(crlf(u"[Settings]\nb=1\nA=2\n; c=3\n[Paths]\nx=1\n[SETTINGS]\nB=3\nd=4\n"_qs));
        IniFile ini(m_path);
        // Section names come once each in file order, and the first spelling seen is kept;
        // "[SETTINGS]" adds nothing new.
        QCOMPARE(ini.read()->sectionNames(), (QStringList{u"Settings"_qs, u"Paths"_qs}));
        // Keys are gathered from every copy of the section in file order: "B" under [SETTINGS]
        // repeats "b" and is dropped, the commented "c" is no key, and "d" is added.
        QCOMPARE(ini.read()->keyNames(u"settings"_qs), (QStringList{u"b"_qs, u"A"_qs, u"d"_qs}));
        // An unknown section gives an empty list, not an error.
        QCOMPARE(ini.read()->keyNames(u"Fonts"_qs), QStringList());
    }

    // The folder stays writable: only the file's own mode refuses the write. A file that is
    // never written gets no lock file beside it either.
    void readOnlyFileFailsWithReasonAndKeepsEverything()
    {
        const QByteArray file = crlf(u"[Settings]\nPrinter=PDF\n"_qs);
        writeBytes(file);
        // Clears any lock file left from earlier tests so that the check at the end sees only what
        // this test makes.
        QFile::remove(lockFileOf(m_path));
        IniFile ini(m_path);
        QString writeError, deleteError, readError;
        {
            ReadOnlyGuard readOnly(m_path);
            SKIP_UNLESS_ACTIVE(readOnly);
            QVERIFY(!store(ini, u"Settings"_qs, u"Printer"_qs, u"Other"_qs, &writeError));
            QVERIFY(!ini.removeKey(u"Settings"_qs, u"Printer"_qs, &deleteError));
            QCOMPARE(ini.value(u"Settings"_qs, u"Printer"_qs, &readError), OptText(u"PDF"_qs));
            // Storing the value already in the file succeeds even while the file is read-only,
            // because nothing needs writing.
            QVERIFY(store(ini, u"Settings"_qs, u"Printer"_qs, u"PDF"_qs)); // nothing to change
        }
        // The message names the path and the system's reason; the failed delete gives the same
        // message, and the successful read gives none.
        QCOMPARE(writeError, u"Cannot write "_qs + m_path + u": Permission denied"_qs);
        QCOMPARE(deleteError, writeError);
        QCOMPARE(readError, QString());
        QCOMPARE(bytes(), file);
        QVERIFY(!QFile::exists(lockFileOf(m_path)));
    }

    // Two programs changing the file at once: every change of both is kept.
    void twoProgramsWritingAtOnceLoseNothing()
    {
        writeBytes(crlf(u"[Settings]\nPrinter=PDF\n"_qs));
        const QList<int> statuses = runInProcessesAtOnce(2, [this](int writer) {
            IniFile ini(m_path);
            bool ok = true;
            for (int i = 0; i < 200; ++i)
                ok = store(ini, u"Writer %1"_qs.arg(writer), u"Key %1"_qs.arg(i), u"value %1.%2"_qs.arg(writer).arg(i))
                     && ok;
            return ok;
        });
        QVERIFY(allSucceeded(statuses));
        IniFile ini(m_path);
        int found = 0;
        for (int writer = 0; writer < 2; ++writer)
            for (int i = 0; i < 200; ++i)
                found += ini.value(u"Writer %1"_qs.arg(writer), u"Key %1"_qs.arg(i))
                         == u"value %1.%2"_qs.arg(writer).arg(i);
        // Two writers times 200 keys: all 400 values must be there, each in its writer's own
        // section.
        QCOMPARE(found, 400);
        QCOMPARE(ini.value(u"Settings"_qs, u"Printer"_qs), OptText(u"PDF"_qs));
    }

    // Only the file's own leading mark is dropped; any other U+FEFF belongs to its line,
    // which therefore reads the same after any unrelated write.
    void byteOrderMarksInsideTheTextStayPutOnWrites_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<OptText>("expected");
        const QByteArray bom = "\xEF\xBB\xBF";
        // Both marks become part of the key's name, so "Printer" is not found.
        QTest::newRow("two marks before a key") << "[Settings]\r\n" + bom + bom + "Printer=PDF\r\n"
                                                << "Settings" << "Printer" << OptText();
        QTest::newRow("blanks, then a mark") << "[Settings]\r\n  " + bom + "Printer=PDF\r\n" << "Settings"
                                             << "Printer" << OptText();
        // "[Paths]" after a mark is no section header: its key stays in "Settings".
        QTest::newRow("a mark before a section") << bom + "[Settings]\r\n" + bom + "[Paths]\r\nApplication=/opt/\r\n"
                                                 << "Settings" << "Application" << OptText(u"/opt/"_qs);
        QTest::newRow("a mark inside a value") << "[Settings]\r\nPrinter=" + bom + "PDF\r\n" << "Settings"
                                               << "Printer" << OptText(u"\uFEFFPDF"_qs);
        // Only the first of the two leading marks is dropped. The second stays on a line that sits
        // before any section, so it adds no key to [Settings].
        QTest::newRow("two marks at the start") << bom + bom + "Printer=PDF\r\n[Settings]\r\nk=1\r\n" << "Settings"
                                                << "k" << OptText(u"1"_qs);
    }
    void byteOrderMarksInsideTheTextStayPutOnWrites()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(OptText, expected);
        writeBytes(file);
        IniFile ini(m_path);
        QCOMPARE(ini.value(section, key), expected);
        const QStringList sections = ini.read()->sectionNames();
        // Two writes in a row check that the marks kept in other lines still read the same after
        // each rewrite.
        for (const QString &value : {u"HP"_qs, u"Other"_qs}) {
            QVERIFY(store(ini, u"Settings"_qs, u"Printer"_qs, value));
            QCOMPARE(ini.value(u"Settings"_qs, u"Printer"_qs), OptText(value));
            // A write may add [Settings] at the end when no header of that name is read; otherwise
            // the section list must not change.
            QCOMPARE(ini.read()->sectionNames(), sections.contains(u"Settings"_qs) ? sections : sections + QStringList{u"Settings"_qs});
            if (section != u"Settings"_qs || key != u"Printer"_qs)
                QCOMPARE(ini.value(section, key), expected);
        }
    }

    // A FIFO, a device or a huge file in the file's place is never read: it fails at once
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
        // The lock files beside the path are recorded first, so the test can prove that none is
        // added.
        const QStringList locksBefore = lockFilesFor(m_path);
        const QFileInfo before(m_path);
        IniFile ini(m_path);
        QString readError, writeError;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(ini.value(u"Settings"_qs, u"Printer"_qs, &readError), OptText());
        QVERIFY(!store(ini, u"Settings"_qs, u"Printer"_qs, u"PDF"_qs, &writeError));
        // The time limit catches a read that blocks, as opening a FIFO with no writer does.
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(readError, u"Cannot read "_qs + m_path + u": "_qs + reason);
        QCOMPARE(writeError, readError);
        const QFileInfo after(m_path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        // The path must not be replaced or touched: a symbolic link stays one, and its
        // modification time is unchanged.
        QCOMPARE(after.lastModified(), before.lastModified());
        QCOMPARE(lockFilesFor(m_path), locksBefore); // nothing is written, so no lock file is made
        QFile::remove(m_path);
    }

    // A write killed after it made its temporary file left it behind; the next write of the
    // same file removes it, and nothing else: not the file of a write still running (it
    // holds a lock on it), nor the temporary files of other files.
    void staleTemporaryFilesOfAKilledWriteAreRemoved()
    {
        writeBytes("[A]\r\nk=1\r\n");
        const QString folder = m_dir.path() + u'/';
        // These names have the pattern that a killed write of Vandrels.ini leaves behind. The kept
        // names differ in the middle part, the base file, the leading dot or the ending, or (the
        // first one) are locked.
        const QStringList stale{u".Vandrels.ini.1x2y3z.tmp"_qs, u".Vandrels.ini.q.tmp"_qs};
        const QStringList kept{u".Vandrels.ini.running.tmp"_qs, u".Other.ini.1x2y3z.tmp"_qs,
                               u".Vandrels.ini.1x2y3z.tmp.keep"_qs, u".Vandrels.ini.X.tmp"_qs, u"Vandrels.ini.abc.tmp"_qs};
        for (const QString &name : stale + kept)
            QVERIFY(::writeBytes(folder + name, "[A]\r\nk=old\r\n"));
        QFile running(folder + kept.front());
        QVERIFY(running.open(QIODevice::ReadOnly));
        // An exclusive lock without waiting stands in for a write still running; the cleanup must
        // see this lock and leave the file alone.
        QCOMPARE(::flock(running.handle(), LOCK_EX | LOCK_NB), 0);

        QVERIFY(store(IniFile(m_path), u"A"_qs, u"k"_qs, u"2"_qs));
        for (const QString &name : stale)
            QVERIFY2(!QFile::exists(folder + name), qPrintable(name));
        for (const QString &name : kept)
            QVERIFY2(QFile::exists(folder + name), qPrintable(name));
        // Closing releases the lock before the kept files are removed.
        running.close();
        for (const QString &name : kept)
            QFile::remove(folder + name);
    }

    // Every call sees the file as it is on disk, but an unchanged file is not parsed again:
    // reading a large file many times costs little.
    void largeFileIsParsedOnceWhileUnchanged()
    {
        QByteArray file = "[Settings]\r\nPrinter=PDF\r\n";
        // Sections of about 220 bytes each are added until the file passes 1 MiB.
        for (int i = 0; file.size() < 1024 * 1024; ++i)
            file += "[Section " + QByteArray::number(i) + "]\r\nKey=" + QByteArray(200, 'x') + "\r\n";
        writeBytes(file);
        IniFile ini(m_path);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 500; ++i)
            QCOMPARE(ini.value(u"Settings"_qs, u"Printer"_qs), OptText(u"PDF"_qs));
        const qint64 elapsed = timer.elapsed();
        qInfo("500 reads of a %lld-byte file: %lld ms", qlonglong(file.size()), elapsed);
        // 500 reads in under a second are only possible if the file is not parsed again while it
        // is unchanged.
        QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));

        // Changed in place by hand (same file, other size), or replaced by a file of the
        // same size: both are seen.
        QByteArray edited = file;
        // "PDF" becomes "HP", one byte shorter, so the file's size changes.
        edited.replace("Printer=PDF", "Printer=HP");
        writeBytes(edited);
        QCOMPARE(ini.value(u"Settings"_qs, u"Printer"_qs), OptText(u"HP"_qs));
        const QString other = m_dir.filePath(u"other.ini"_qs);
        QByteArray replaced = edited;
        // "HP" becomes "XY", the same length. The file comes back at the same size under the same
        // name by rename, so the change is seen even though the size is unchanged.
        replaced.replace("Printer=HP", "Printer=XY");
        QVERIFY(::writeBytes(other, replaced));
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_path).constData()) == 0);
        QCOMPARE(ini.value(u"Settings"_qs, u"Printer"_qs), OptText(u"XY"_qs));
        QVERIFY(store(ini, u"Settings"_qs, u"Printer"_qs, u"PDF"_qs));
        // Writing "PDF" back must give the original bytes exactly, so the write kept every other
        // line.
        QCOMPARE(readBytes(m_path), file);
    }

    // A failed write names the step that failed in the system's words.
    void writeFailuresSayTheSystemsReason_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason"); // %1: the folder
        QTest::newRow("read-only file system") << int(AtomicFile::Step::Access) << EROFS << "Read-only file system";
        QTest::newRow("no new file in the folder")
            << int(AtomicFile::Step::Open) << EROFS << "no file can be made in its folder %1: Read-only file system";
        QTest::newRow("full disk") << int(AtomicFile::Step::Write) << ENOSPC << "No space left on device";
    }
    void writeFailuresSayTheSystemsReason()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(QString, reason);
        writeBytes("[A]\r\nk=1\r\n");
        // The fault hook returns the row's errno only at the chosen step and 0, meaning no fault,
        // at every other step.
        AtomicFile::SetFaultForTests([&](const QString &, AtomicFile::Step at) { return int(at) == step ? error : 0; });
        QString message;
        const bool written = store(IniFile(m_path), u"A"_qs, u"k"_qs, u"2"_qs, &message);
        // The hook is cleared before any check, because a failed QVERIFY returns at once and would
        // otherwise leave the fault in place for later tests.
        AtomicFile::SetFaultForTests({});
        QVERIFY(!written);
        // In the expected reason, %1 is replaced by the temporary folder's path. The file must
        // still hold its old bytes.
        QCOMPARE(message, u"Cannot write "_qs + m_path + u": "_qs + reason.replace(u"%1"_qs, m_dir.path()));
        QCOMPARE(readBytes(m_path), QByteArray("[A]\r\nk=1\r\n"));
    }

    void missingFolderFailsWithReason()
    {
        QString error;
        QVERIFY(!store(IniFile(m_dir.filePath(u"gone/Vandrels.ini"_qs)), u"A"_qs, u"k"_qs, u"1"_qs, &error));
        // The folder "gone" does not exist, so the write fails and its message names the path.
        QVERIFY(error.contains(u"gone/Vandrels.ini"_qs));
    }

    void unreadableFileIsAnErrorNotAnEmptyFile()
    {
        // A folder in the file's place cannot be read, unlike a missing file. Reading must report
        // an error, and writing must refuse instead of treating the file as empty.
        QVERIFY(QDir(m_dir.path()).mkdir(u"Vandrels.ini"_qs)); // a folder where the file should be
        QString error;
        QCOMPARE(IniFile(m_path).value(u"A"_qs, u"k"_qs, &error), OptText());
        QVERIFY(!error.isEmpty());
        QVERIFY(!store(IniFile(m_path), u"A"_qs, u"k"_qs, u"1"_qs));
        QDir(m_dir.path()).rmdir(u"Vandrels.ini"_qs);
    }

    void rewriteKeepsTheFileMode()
    {
        writeBytes("[A]\r\nk=1\r\n");
        // Read and write for the owner plus read for the group, so that a rewrite falling back to
        // a default mode would show.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QVERIFY(store(IniFile(m_path), u"A"_qs, u"k"_qs, u"2"_qs));
        // The mask 0x0777 keeps only the user, group and other bits, so the Owner flags, which sit
        // above it, are left out of the comparison.
        QCOMPARE(QFile::permissions(m_path) & 0x0777 /* user, group, other */,
                 (QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup) & 0x0777);
    }
};

// Runs the tests without creating an application object, which none of them needs.
QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
