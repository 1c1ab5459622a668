#include "files/OpenRoad.h"

#include "core/DocumentView.h"
#include "core/GlobalSettings.h"
#include "core/SettingsKeys.h"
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

// The document as it stood before a file was chosen, put back when none is read.
class DocumentBefore
{
public:
    void restore() const
    {
        g_sFileName = m_fileName;
        g_bImported = m_imported;
        g_bDirty = m_dirty;
        if (m_shown) {
            g_bCanSaveLabels = true;
            LoadDocumentWindow();
        }
        RefreshStatusBar();
    }

private:
    const QString m_fileName = g_sFileName;
    const bool m_imported = g_bImported;
    const bool m_dirty = g_bDirty;
    const bool m_shown = GetDocumentView() && GetDocumentView()->isDocumentWindowLoaded();
};

} // namespace

bool OpenNewFile(bool &p_bImport)
{
    bool workbookFlag = false;
    bool sheetFlag = false;
    OpenWorkbook workbook;
    std::optional<Worksheet> sheet;

    // Unsaved work is never dropped unasked, and Cancel (or a save that did not happen)
    // leaves everything as it was.
    bool leaveDocument = false;
    if (!g_sFileName.isEmpty() || g_bDirty) {
        g_iResponse = MsgBox(QStringLiteral("Do you want to save the current document?"),
                             int(Msg::YesNoCancel) | Msg::Question, g_sAppName);
        if (g_iResponse == Msg::Cancel)
            return true;
        if (g_iResponse == Msg::Yes) {
            SaveLabels(g_documentWindow, g_iCurrentPage, g_iLabelsPerPage, false);
            if (!SaveDocument(g_documentWindow, false, false))
                return true;
        }
        leaveDocument = true;
    }
    // A file that is not read leaves the document as it stands now: its window and page, its
    // file name (a later Save must not write over the file refused) and its changed flag.
    const DocumentBefore before;
    if (leaveDocument) {
        g_sFileName.clear();
        g_bImported = false;
        g_bCanSaveLabels = true;
        UnloadDocumentWindow();
    }

    g_sFileName = GetFile(g_sLablesPath, g_sFileName, QStringLiteral("Tabs.csv"),
                          QStringLiteral("Vandrels/csv-file (*.csv)|*.csv|Excel file (*.xls)|*.xls"),
                          KeyOf(PathSetting::Lables).section, KeyOf(PathSetting::Lables).name,
                          QStringLiteral("OPEN"), true,
                          QStringLiteral("Tabs"), true, false);
    const auto refuse = [&] {
        before.restore();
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
                       + QStringLiteral("] is an Vandrels version 7 file.\n\n"
                                        "Vandrels will upgrade it to a version 8 file!"),
                   Msg::Information, g_sAppName);
            OpenFile(g_sFileName, p_oSheet, sheetFlag, workbookFlag, false, p_bVersion7, p_bVersion8);
        } else {
            OpenFile(g_sFileName, p_oSheet, sheetFlag, workbookFlag, false, p_bVersion7, p_bVersion8);
        }
    } else {
        OpenFile(g_sFileName, p_oSheet, sheetFlag, workbookFlag, true, p_bVersion7, p_bVersion8);
    }
    if (g_bError) {
        before.restore();
        return true;
    }
    // A document that kept only what could be read of its file is not that file any more.
    g_bDirty = g_bReadWithErrors;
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
            g_bImported = p_bImport;
            g_bLoadState = true;
            g_iCurrentLabelNo = 0; // no box of the document read has had the focus
            g_iCurrentPage = 1;    // a document read starts at its beginning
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
    g_bReadWithErrors = false;
    LabelFileContents contents =
        p_bWorkbook ? ReadLabelSheet(p_oSheet, p_bSheet, StoredLayout()) : LabelFileContents{};
    if (!p_bWorkbook) {
        TextFile text = ReadTextFile(p_sFile);
        if (text.problem != TextFile::Problem::None) {
            ShowTextFileProblem(text, p_sFile, OpenFileFrom);
            return false;
        }
        contents = ReadLabelText(std::move(text.bytes), p_bImport, StoredLayout());
    }
    if (contents.slotCount == 0) {
        MsgBox(QStringLiteral("There are no information to import."), Msg::Information, g_sAppName);
        return false;
    }

    for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
        field->reserve(contents.slotCount);
    g_bCanSaveLabels = true;
    UnloadDocumentWindow();
    if (contents.header)
        StoreHeader(*contents.header);
    LoadGlobals();
    SetLabelsPerPage();
    g_iNoOfPages = contents.pages;
    StorePageCount(contents.pages);
    g_lNoOfTabs = contents.slotCount;
    TextArray *const fields[] = {&g_asFieldA, &g_asFieldB, &g_asFieldC};
    TextArray *const read[] = {&contents.fieldA, &contents.fieldB, &contents.fieldC};
    for (int f = 0; f < 3; ++f) {
        fields[f]->redim(1, g_lNoOfTabs);
        for (int32_t i = 1; i <= g_lNoOfTabs; ++i)
            (*fields[f])[i] = std::move((*read[f])[i]);
    }
    g_bReadWithErrors = contents.readWithErrors;
    return true;
}

void NewDocument(bool saveFirst)
{
    g_bCanSaveLabels = true;
    UnloadDocumentWindow();

    if (saveFirst) {
        SaveDocument(g_documentWindow, false, false);
        // Only a successful save clears the changed flag; after a cancelled or failed one
        // the document stays as it was.
        if (g_bDirty) {
            LoadDocumentWindow();
            return;
        }
    }

    g_sFileName.clear();
    g_bImported = false;
    g_lNoOfTabs = 0;
    g_iCurrentPage = 0;
    g_iCurrentLabelNo = 0; // no box of the new document has had the focus
    g_iLabelsPerPage = 0;
    SetGridLayout();
    SetMainCaption(CaptionOfDocument());
    LoadDocumentWindow();
}
