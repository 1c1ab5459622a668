#include "files/OpenRoad.h"

#include "core/DocumentView.h"
#include "core/GlobalSettings.h"
#include "core/StatusBar.h"
#include "document/FileLocator.h"
#include "document/LabelBoxes.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "document/PageOperations.h"
#include "document/PathHelpers.h"
#include "files/FileErrors.h"
#include "files/FileState.h"
#include "files/LabelFile.h"
#include "files/Progress.h"
#include "files/SaveRoad.h"
#include "platform/MessageBox.h"
#include "platform/WorkbookReader.h"
#include "settings/SettingsStore.h"

namespace {

const QString OpenFileFrom = QStringLiteral("Called form Sub:OpenFile");
const QString OpenNewFileFrom = QStringLiteral("Called form Function:OpenNewFile");

// The workbook of one OpenNewFile call: open while the user picks a sheet and the sheet
// is read, closed on every way out.
class OpenWorkbook
{
public:
    ~OpenWorkbook()
    {
        if (g_oWorkbook == &m_reader)
            g_oWorkbook = nullptr;
    }
    WorkbookReader &reader() { return m_reader; }
    void publish() { g_oWorkbook = &m_reader; }

private:
    WorkbookReader m_reader;
};

// The sheet whose name, in any letter case, is the chosen one; the first of equals.
std::optional<Worksheet> sheetNamed(WorkbookReader &workbook, const QString &chosen)
{
    const QStringList names = workbook.sheetNames();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].toUpper() == chosen.toUpper())
            return Worksheet{&workbook, int(i), names[i]};
    return std::nullopt;
}

} // namespace

bool OpenNewFile(bool &p_bImport)
{
    bool workbookFlag = false;
    bool sheetFlag = false;
    OpenWorkbook workbook;
    std::optional<Worksheet> sheet;

    // Unsaved work is never dropped unasked, and Cancel (or a save that did not happen)
    // leaves everything as it was.
    if (!g_sFileName.isEmpty() || g_bDirty) {
        g_iResponse = MsgBox(QStringLiteral("Do you want to save the current document?"),
                             int(Msg::YesNoCancel) | Msg::Question, g_sAppName);
        if (g_iResponse == Msg::Cancel)
            return true;
        if (g_iResponse == Msg::Yes) {
            SaveLabels(g_frmDoc, g_iCurrentPage, g_iLabelsPerPage, false);
            if (!SaveDocument(g_frmDoc, false, false))
                return true;
        }
        g_sFileName.clear();
        g_bCanSaveLabels = true;
        UnloadDocumentWindow();
    }

    // A file that is not read does not become the document's file: a later Save would
    // write over it.
    const QString previousName = g_sFileName;
    g_sFileName = GetFile(g_sLablesPath, g_sFileName, QStringLiteral("Tabs.csv"),
                          QStringLiteral("Vandrels/csv-file (*.csv)|*.csv|Excel file (*.xls)|*.xls"),
                          QStringLiteral("Paths"), QStringLiteral("Lables"), QStringLiteral("OPEN"), true,
                          QStringLiteral("Tabs"), true, false);
    const auto refuse = [&] {
        g_sFileName = previousName;
        return false;
    };

    if (g_sFileName.isEmpty() || !FileExists(g_sFileName)) {
        MsgBox(QStringLiteral("You have to select a valid file!"), Msg::Information, g_sAppName);
        return refuse();
    }

    if (IsSpreadsheetName(g_sFileName)) {
        {
            ProgressTask opening(QStringLiteral("Opening Excel file.  Please standby..."));
            opening.hideAtEnd();
            try {
                workbook.reader().open(g_sFileName);
            } catch (const RuntimeError &e) {
                ShowTrappedError(e, OpenNewFileFrom);
                if (e.number == ErrorNumber::FileNotFound)
                    g_bError = true;
                return refuse();
            }
        }
        workbook.publish();
        workbookFlag = true;
        p_bImport = true;

        g_sSelectedSheet.clear();
        ChooseSheet();
        if (!g_sSelectedSheet.isEmpty()) {
            sheetFlag = true;
            sheet = sheetNamed(workbook.reader(), g_sSelectedSheet);
        }
        if (!sheetFlag) {
            MsgBox(QStringLiteral("You have not selected a work sheet to import"), Msg::Critical, g_sAppName);
            g_bDirty = false;
            return refuse();
        }
    } else {
        const TextFile check = ReadTextFile(g_sFileName, false);
        if (check.problem != TextFile::Problem::None) {
            ShowTextFileProblem(check, g_sFileName, OpenNewFileFrom);
            if (check.problem == TextFile::Problem::NotFound)
                g_bError = true;
            return refuse();
        }
    }

    const Worksheet *p_oSheet = sheet ? &*sheet : nullptr;
    const bool p_bVersion7 = TestVersion7(g_sFileName, workbookFlag, sheetFlag, p_oSheet);
    const bool p_bVersion8 = TestVersion8(g_sFileName, workbookFlag, sheetFlag, p_oSheet);
    if (g_bError) {
        MsgBox(QStringLiteral("Could not finish the process"), Msg::Information, g_sAppName);
        return refuse();
    }

    if (!p_bImport) {
        if (!p_bVersion7 && !p_bVersion8) {
            MsgBox(QStringLiteral("The file: [") + g_sFileName
                       + QStringLiteral("] is not an Vandrels version 7 or version 8 file.\n\n"
                                        "Vandrels will attempt to import it!"),
                   Msg::Information, g_sAppName);
            OpenFile(g_sFileName, p_oSheet, sheetFlag, workbookFlag, true, p_bVersion7, p_bVersion8);
        } else if (p_bVersion7) {
            MsgBox(QStringLiteral("The file: [") + g_sFileName
                       + QStringLiteral("] is an Vandrels version 7 file.\n\nVandrels will upgrade it to a version 8 file!"),
                   Msg::Information, g_sAppName);
            OpenFile(g_sFileName, p_oSheet, sheetFlag, workbookFlag, false, p_bVersion7, p_bVersion8);
        } else {
            OpenFile(g_sFileName, p_oSheet, sheetFlag, workbookFlag, false, p_bVersion7, p_bVersion8);
        }
    } else {
        OpenFile(g_sFileName, p_oSheet, sheetFlag, workbookFlag, true, p_bVersion7, p_bVersion8);
    }
    if (g_bError)
        g_sFileName = previousName;
    g_bDirty = false;
    return true;
}

void OpenFile(const QString &p_sFile, const Worksheet *p_oSheet, bool p_bSheet, bool p_bWorkbook, bool p_bImport,
              bool p_bVersion7, bool p_bVersion8)
{
    g_bError = false;
    if (!FileExists(p_sFile)) {
        MsgBox(QStringLiteral("Could not load the following file [") + p_sFile + u']', Msg::Critical, g_sAppName);
        g_bError = true;
        return;
    }
    try {
        if (ReadLabelFile(p_sFile, p_bImport, p_oSheet, p_bSheet, p_bWorkbook, p_bVersion7, p_bVersion8)) {
            g_bLoadState = true;
            SetGridLayout();
            LoadDocumentWindow();
            RefreshStatusBar();
        } else {
            g_bError = true;
        }
    } catch (const RuntimeError &e) {
        ShowTrappedError(e, OpenFileFrom);
        g_bError = true;
    }
}

bool ReadLabelFile(const QString &p_sFile, bool p_bImport, const Worksheet *p_oSheet, bool p_bSheet,
                   bool p_bWorkbook, bool /*p_bVersion7*/, bool /*p_bVersion8*/)
{
    // Everything is read and checked before anything changes, so that a file that cannot
    // be read leaves the document, its window and the settings as they were.
    LineReader file;
    if (!p_bWorkbook) {
        TextFile text = ReadTextFile(p_sFile);
        if (text.problem != TextFile::Problem::None) {
            ShowTextFileProblem(text, p_sFile, OpenFileFrom);
            return false;
        }
        file = LineReader(std::move(text.lines));
    }
    const int32_t p_lLine = 1;

    std::optional<DocumentHeader> header;
    int32_t offset = 0;
    if (!p_bImport) {
        header = ReadHeader(file);
        offset = -6;
    }
    int32_t labelsPerPage = 0;
    GetLabelsPerPage(LayoutAfterHeader(header ? &*header : nullptr), labelsPerPage);

    int16_t pages = 0;
    int32_t slotCount = 0;
    {
        ProgressTask counting(QStringLiteral("Calculating the number of labels.  Please standby..."));
        counting.hideAtEnd();
        slotCount = GetNumberOfLables(p_bWorkbook ? nullptr : &file, offset, p_oSheet, p_bSheet, p_bWorkbook,
                                  int16_t(labelsPerPage), pages);
    }
    if (slotCount == 0 || (header && !header->complete)) {
        MsgBox(QStringLiteral("There are no information to import."), Msg::Information, g_sAppName);
        return false;
    }

    g_bCanSaveLabels = true;
    UnloadDocumentWindow();
    if (header)
        StoreHeader(*header);
    LoadGlobals();
    SetLabelsPerPage();
    g_iNoOfPages = pages;
    StorePageCount(pages);
    g_lNoOfTabs = slotCount;
    g_asFieldA.redim(1, slotCount);
    g_asFieldB.redim(1, slotCount);
    g_asFieldC.redim(1, slotCount);
    LoadData(p_bWorkbook ? nullptr : &file, p_oSheet, p_bWorkbook, p_bSheet, p_lLine, g_asFieldA, g_asFieldB,
             g_asFieldC, g_lNoOfTabs);
    return true;
}

void NewDocument(bool saveFirst)
{
    g_bCanSaveLabels = true;
    UnloadDocumentWindow();

    if (saveFirst) {
        SaveDocument(g_frmDoc, false, false);
        // Only a successful save clears the changed flag; after a cancelled or failed one
        // the document stays as it was.
        if (g_bDirty) {
            LoadDocumentWindow();
            return;
        }
    }

    g_sFileName.clear();
    g_lNoOfTabs = 0;
    g_iCurrentPage = 0;
    g_iLabelsPerPage = 0;
    SetGridLayout();
    SetMainCaption(g_sAppName + QStringLiteral(" [Untitled]"));
    LoadDocumentWindow();
}
