#include "bench/Bench.h"
#include "bench/Fixtures.h"

#include "autorepeat/ApplyAutoRepeat.h"
#include "autorepeat/AutoRepeatJob.h"
#include "autorepeat/Sequences.h"
#include "core/GlobalSettings.h"
#include "core/StatusBar.h"
#include "printing/FontPage.h"
#include "core/Main.h"
#include "core/MainWindow.h"
#include "document/LabelBoxes.h"
#include "document/LabelDocument.h"
#include "document/PageOperations.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QComboBox>
#include <QWidget>
#include <cstdio>

namespace {

// A program folder of its own with the probes of its three folders, so that the start-up
// finds everything and asks nothing about folders, and does not open the page set-up.
struct ProgramFolder
{
    QTemporaryDir dir;
    ScriptedMessages messages; // the start-up's set-up questions answered No

    ProgramFolder()
    {
        messages.answerer = [](const MsgBoxRecord &) { return int(Msg::No); };
        Printers::SetForTests({QStringLiteral("PDF")});
        const QString root = dir.path();
        QDir(root).mkpath(QStringLiteral("Images"));
        QDir(root).mkpath(QStringLiteral("Tabs"));
        for (const QString &file : {QStringLiteral("Vandrel"), QStringLiteral("Images/A4_alpha_New.gif"),
                                    QStringLiteral("Tabs/Tabs.csv")}) {
            QFile f(root + u'/' + file);
            f.open(QIODevice::WriteOnly);
        }
        // Not the page set-up at every start.
        QFile ini(root + QStringLiteral("/Vandrels.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Settings]\r\nStart with setup=False\r\n");
        App::SetPath(root);
        App::SetCommand(QString());
    }
};

ProgramFolder &programFolder()
{
    static ProgramFolder folder;
    return folder;
}

void startUp() { Bench::StartProgram(); }

} // namespace

void Bench::StartProgram()
{
    programFolder();
    if (!MainWindowWidget()) {
        Main();
        QCoreApplication::processEvents(); // the first paint
    }
}

namespace {

bool g_forward = true;

} // namespace

void Bench::PreparePageChange()
{
    StartProgram();
    g_iOptType = 3;
    g_iNoOfFields = 3;
    g_bAskBeforeDelete = false;
    g_bCanSaveLabels = false;
    UnloadDocumentWindow();
    g_lNoOfTabs = 54 * 20;
    for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
        field->redim(1, g_lNoOfTabs);
    for (int32_t i = 1; i <= g_lNoOfTabs; i += 2) {
        g_asFieldA[i] = QStringLiteral("Label %1").arg(i);
        g_asFieldB[i] = QStringLiteral("B%1").arg(i);
        g_asFieldC[i] = QStringLiteral("C%1").arg(i);
    }
    g_iCurrentPage = 1;
    LoadDocumentWindow();
    QCoreApplication::processEvents();
    g_forward = true;
}

void Bench::ChangePage()
{
    if (g_forward)
        NextPage();
    else
        PreviousPage();
    g_forward = !g_forward;
}

namespace {

// Start-up: the whole start-up sequence to the main window shown and painted (the
// application object itself exists already).
const Bench::Register startUpCase(QStringLiteral("gui: start-up to the main window shown"), [] {
    if (MainWindowWidget()) {
        Bench::report(QStringLiteral("gui: start-up (main window already made)"), 0, QStringLiteral("ms"));
        return;
    }
    const Bench::Figures f = Bench::time(1, startUp);
    Bench::report(QStringLiteral("gui: start-up to the main window shown"), f.median, QStringLiteral("ms"));
});

// A page change closes the document window (copy-back) and loads it again: 162 boxes of
// layout 3 with three fields, half of them holding text.
const Bench::Register pageChangeCase(QStringLiteral("gui: page change, layout 3, three fields"), [] {
    Bench::PreparePageChange();
    const auto change = [] { Bench::ChangePage(); };
    const int runs = 101;
    Bench::report(QStringLiteral("gui: page change (close, copy-back, load), 162 boxes"), Bench::time(runs, change),
                  runs);
    Bench::report(QStringLiteral("gui: page change and its repaint, 162 boxes"), Bench::time(runs, [&] {
                      change();
                      QCoreApplication::processEvents();
                  }),
                  runs);
});

// The AutoRepeat hub's Finish for 32,760 numbered labels of field A into an empty layout-0
// document: the run written, then the document window closed and loaded again.
const Bench::Register autoRepeatCase(QStringLiteral("gui: AutoRepeat of 32,760 labels"), [] {
    startUp();
    g_iOptType = 0;
    g_iNoOfFields = 1;
    const auto emptyDocument = [] {
        g_bCanSaveLabels = false;
        UnloadDocumentWindow();
        g_bCanSaveLabels = true;
        g_lNoOfTabs = 0;
        g_iCurrentPage = 0;
        LoadDocumentWindow(); // one empty page of 24 labels
        g_iCurrentLabelNo = 1;
        NewAutoRepeatJob(32760);
        GenerateNumbers(1, 5, QStringLiteral("No. "), QString(), 32760, g_asAutoRepFieldA);
        ClearRepeatFlags();
        g_bRepeatA = true;
    };
    const int runs = 21;
    Bench::report(QStringLiteral("gui: ApplyAutoRepeat, 32,760 numbered labels"),
                  Bench::time(runs, emptyDocument, [] { ApplyAutoRepeat(); }), runs);
    Bench::report(QStringLiteral("gui: ApplyAutoRepeat and the document window reloaded"),
                  Bench::time(runs, emptyDocument, [] { FinishAutoRepeat(); }),
                  runs);
    if (g_lNoOfTabs != 32760 || g_asFieldA[32760] != QLatin1String("No. 32760"))
        std::fprintf(stderr, "AutoRepeat benchmark: the run was not written\n");
});

// Opening the font page in dialog mode, every font of the machine listed, to its first paint.
const Bench::Register fontPageCase(QStringLiteral("gui: font page"), [] {
    startUp();
    g_iNoOfFields = 3;
    int fonts = 0;
    const auto open = [&fonts] {
        FontPage page(FontPageMode::Dialog);
        page.show();
        QCoreApplication::processEvents();
        fonts = page.fontLists[0]->count();
    };
    Bench::report(QStringLiteral("gui: font page, first opening"), Bench::time(1, open).median, QStringLiteral("ms"));
    const int runs = 21;
    Bench::report(QStringLiteral("gui: font page opened and painted, %1 fonts listed").arg(fonts),
                  Bench::time(runs, open), runs);
});

} // namespace
