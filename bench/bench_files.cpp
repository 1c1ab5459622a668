/*
 * Times saving, opening, importing and exporting a document of 32,760 three-field labels, and the
 * settings load of a start from usual and 1 MB INI files. Each case builds a Setting, which points
 * the program path, INI file and printer list at a temporary folder and loads the globals from the
 * INI it writes; then it fills the document or writes a file, times the calls through Bench::time
 * and reports them. After the timed runs, g_bError and g_lNoOfTabs are checked once and a line is
 * printed when they do not match.
 */
#include "bench/Bench.h"

#include "core/GlobalSettings.h"
#include "document/LabelDocument.h"
#include "files/FileState.h"
#include "files/OpenRoad.h"
#include "files/SaveRoad.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// 32,760 / 24 = 1365 pages.
constexpr int Labels = 32760; // 1365 pages of 24: the largest document of layout 0

// A program folder of its own with a printer and the settings of a three-field A4 layout,
// followed in the INI file by `extra`.
struct Setting
{
    QTemporaryDir dir;
    ScriptedMessages messages;

    // extra is written after the Settings keys, so it can add keys or whole sections.
    explicit Setting(const QByteArray &extra = {})
    {
        App::SetPath(dir.path());
        // The test printer list stays in force for the case and is cleared by the destructor.
        Printers::SetForTests({QStringLiteral("PDF")});
        g_sAppName = QStringLiteral("Vandrels");
        g_sIniFile = dir.filePath(QStringLiteral("Vandrels.ini"));
        g_lSaveMode = 1;
        // If the file cannot be opened nothing is written, and LoadGlobals still runs on whatever
        // is there.
        QFile ini(g_sIniFile);
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Settings]\r\nPrinter=PDF\r\nStationery Type=A4\r\nPage Size=A4\r\nOptType=0\r\n"
                      "No Of Fields=3\r\n"
                      + extra);
        ini.close();
        // Runs after close so that the written settings are on disk when they are read.
        LoadGlobals();
    }
    ~Setting() { Printers::ClearTestOverride(); }

    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }
};

void fillDocument()
{
    // Program state is reset before the layout 0 figures are set: 24 labels a page, 1365 pages,
    // page 1 current.
    ResetProgramState();
    g_iLabelsPerPage = 24;
    g_iNoOfPages = Labels / 24;
    g_iCurrentPage = 1;
    g_lNoOfTabs = Labels;
    g_asFieldA.redim(1, Labels);
    g_asFieldB.redim(1, Labels);
    g_asFieldC.redim(1, Labels);
    for (int i = 1; i <= Labels; ++i) {
        g_asFieldA[i] = QStringLiteral("Tab %1").arg(i);
        // Label 100 gets "Ünit, 3" (100 mod 97) in field B and "C9" (100 mod 13) in field C, so
        // the saved text holds a non-ASCII letter and a comma.
        g_asFieldB[i] = QStringLiteral("Ünit, %1").arg(i % 97);
        g_asFieldC[i] = QStringLiteral("C%1").arg(i % 13);
    }
}

void report(const QString &name, int runs, const std::function<void()> &run)
{
    Bench::report(name, Bench::time(runs, run), runs);
}

const Bench::Register saveAndOpen(QStringLiteral("files: save and open a document of 32760 labels"), [] {
    Setting s;
    fillDocument();
    const QString path = s.file("doc.csv");
    // All nine runs write the same path, each one overwriting the last.
    report(QStringLiteral("files: save 32760 labels, 3 fields (SaveFile)"), 9, [&] { SaveFile(path, false); });
    // Checked once, after all nine saves.
    if (g_bError)
        std::printf("save failed\n");
    // Opens the file just saved; the flags differ from the import below only in the fifth and
    // seventh arguments.
    report(QStringLiteral("files: open 32760 labels (OpenFile)"), 9,
           [&] { OpenFile(path, nullptr, false, false, false, false, true); });
    if (g_bError || g_lNoOfTabs != Labels)
        std::printf("open failed: %d labels\n", g_lNoOfTabs);
    Bench::report(QStringLiteral("files: peak memory after save and open"), Bench::peakMemoryMB(), QStringLiteral("MB"));
});

const Bench::Register import(QStringLiteral("files: import a CSV file of 32760 lines"), [] {
    Setting s;
    const QString path = s.file("list.csv");
    QFile csv(path);
    if (csv.open(QIODevice::WriteOnly))
        for (int i = 1; i <= Labels; ++i)
            csv.write(QStringLiteral("Line %1,\"quoted, %1\",é\r\n").arg(i).toUtf8());
    csv.close();
    report(QStringLiteral("files: import 32760-line CSV (OpenFile)"), 9,
           [&] { OpenFile(path, nullptr, false, false, true, false, false); });
    if (g_bError || g_lNoOfTabs != Labels)
        std::printf("import failed: %d labels\n", g_lNoOfTabs);
});

const Bench::Register exportBook(QStringLiteral("files: export 32760 labels to a workbook"), [] {
    Setting s;
    fillDocument();
    const QString path = s.file("labels.xls");
    report(QStringLiteral("files: export 32760 labels to .xls (ExportToSpreadsheet)"), 9,
           [&] { ExportToSpreadsheet(path, Labels); });
    // Bytes divided by 1024 give KB.
    Bench::report(QStringLiteral("files: size of the exported workbook"), QFile(path).size() / 1024.0,
                  QStringLiteral("KB"));
    Bench::report(QStringLiteral("files: peak memory after export"), Bench::peakMemoryMB(), QStringLiteral("MB"));
});

// The settings calls of a start (the global settings and the field fonts read, with the
// defaults they miss stored by the first load) from a usual INI file and from 1 MB ones.
void startSettings(const QString &name, const QByteArray &extra)
{
    // The Setting constructor already loads the globals once, so the nine timed start-up loads
    // find the defaults that first load stores.
    Setting setting(extra);
    const Bench::Figures f = Bench::time(9, [] { LoadGlobals(GlobalsLoad::StartUp); });
    Bench::report(name, f, 9);
}

const Bench::Register startSettingsCase(QStringLiteral("files: the settings calls of a start"), [] {
    startSettings(QStringLiteral("files: the settings calls of a start, usual INI file"), {});
    QByteArray sections;
    // Each section is about 222 bytes, so roughly 4,700 of them are added before the size reaches
    // 1,048,576 bytes.
    for (int i = 0; sections.size() < 1024 * 1024; ++i)
        sections += "[Section " + QByteArray::number(i) + "]\r\nKey=" + QByteArray(200, 'x') + "\r\n";
    startSettings(QStringLiteral("files: the settings calls of a start, 1 MB INI file of short sections"), sections);
    // A single key whose value is 1,048,576 bytes of 'x'.
    startSettings(QStringLiteral("files: the settings calls of a start, 1 MB INI file holding one 1 MB value"),
                  "[Notes]\r\nNote=" + QByteArray(1024 * 1024, 'x') + "\r\n");
});

} // namespace
