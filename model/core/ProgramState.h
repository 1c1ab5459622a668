#pragma once

#include "core/LabelLimit.h"
#include "platform/TextArray.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class LabelBoxes;
class WorkbookReader;

// The program's state in memory, in the structures the code labels. Each global keeps its
// name as a reference to its member, so that the logic reads as before.

// LabelDocument: the labels of the open document, indexed 1 to g_lNoOfTabs, with the page
// on screen copied out for printing it (pageA to pageC).
struct LabelDocument
{
    // Room for the largest document, so that adding a page never moves the labels.
    TextArray fieldA {TextArray::Capacity {kLabelLimit}};
    TextArray fieldB {TextArray::Capacity {kLabelLimit}};
    TextArray fieldC {TextArray::Capacity {kLabelLimit}};
    int32_t noOfTabs = 0;
    int16_t noOfPages = 0;
    int16_t labelsPerPage = 0; // 0 = no layout chosen yet
    int16_t currentPage = 0;   // 0 = no document yet
    TextArray pageA, pageB, pageC;
};

// DocumentSession: the open document and its window.
struct DocumentSession
{
    QString fileName;
    bool dirty = false;
    bool canSaveLabels = false;
    int16_t currentLabelNo = 0;
    bool loadState = false;
    LabelBoxes *documentWindow = nullptr;
    bool gridLoaded = false;
    bool saveAs = false;
    bool exportLabels = false;
    // The document was read as an import (a workbook, or a text file that is not a document):
    // that file is the user's own and a plain Save never writes it.
    bool imported = false;
};

// SheetLayout: the stationery geometry of the current layout, in document-window twips.
struct SheetLayout
{
    int16_t noOfRows = 0;
    int16_t noOfCols = 0;
    int16_t widthA = 0;
    int16_t widthB = 0;
    int16_t rowPitch = 0;
    int16_t fieldHeight = 0;
    QString stationeryCode; // "A4_8", "A4_9", "DL_v" or "DL_h"
};

// GlobalSettings: section "Settings" held in memory; section "Paths" (applicationPath to
// lablesPath), each folder ending in the separator; and the answer of the last question
// box (6 Yes, 7 No, 2 Cancel).
struct GlobalSettings
{
    bool askBeforeDelete = false;
    bool startWithSetup = false;
    QString stationeryType; // "A4", "DL_h" or "DL_v"
    QString pageSize;       // "A4" or "DL"
    int16_t optType = 0;    // layout 0 to 5
    QString printer;
    int16_t noOfFields = 0; // 1 to 3
    QString applicationPath;
    QString imagesPath;
    QString lablesPath;
    int response = 0;
};

// FieldStyle: per field (0 A, 1 B, 2 C), section "Font Settings"; and FieldLimits, the most
// characters each field box accepts.
struct FieldStyle
{
    std::array<QString, 3> fontName;
    std::array<int16_t, 3> fontSize {};
    std::array<bool, 3> fontBold {};
    std::array<bool, 3> fontItalic {};
    std::array<bool, 3> fontUnderline {};
    std::array<int16_t, 3> horizontalAlignment {}; // 0 left, 1 right, 2 centre
    std::array<int16_t, 3> verticalAlignment {};   // 0 top, 1 middle, 2 bottom
    int16_t fieldAMaxChars = 0;
    int16_t fieldBMaxChars = 0;
    int16_t fieldCMaxChars = 0;
};

// PrintState, with the application's current printer (empty: the default printer) and the
// tab geometry of the last print (bandHeight to detailHeight, all 0 until the first print).
struct PrintState
{
    bool printerError = false;
    bool defaultMarginsSet = false;
    int16_t finishResponse = 0; // the printer set-up wizard's Finish question
    QString currentPrinter;
    double bandHeight = 0;   // mm, height of a label's text band
    double textHeight = 0;   // mm, height of the text inside the band
    double tabTop = 0;       // twips, top of a label to its text band
    double tabLeft = 0;      // twips
    double tabHeight = 0;    // twips, height of the text band
    double tabWidth = 0;     // twips, width of one label column
    double fieldCGap = 0;    // twips, taken off fields B and C of three-field labels
    double detailHeight = 0; // twips, the label pitch down the sheet
    // The printer set-up wizard's marks of the test page's rows 1 to 4 (0 not used): what
    // its page 5 shows until the wizard leaves that page.
    enum class TestPageMark : int8_t { None, Tick, Cross };
    std::array<TestPageMark, 5> testPageMarks {};
    // What the printer set-up wizard may change, as it was when the running wizard opened
    // (nothing while none runs): its Cancel puts it back.
    struct WizardStart
    {
        GlobalSettings settings;
        SheetLayout sheet;
        FieldStyle style;
        QString currentPrinter;
    };
    std::optional<WizardStart> wizardStart;
};

// FileState: the document-file error flag, the workbook the open road has open while the
// user picks a worksheet (nullptr when none) and the worksheet picked (empty for none); and
// what the user picked in a search window (foundPath, foundFile).
struct FileState
{
    bool error = false;
    // The last reading kept what it could of a file with lines it could not read: the
    // document then differs from its file and counts as changed.
    bool readWithErrors = false;
    WorkbookReader *workbook = nullptr;
    QString selectedSheet;
    QString foundPath; // folder of the picked file, without a trailing "/"
    QString foundFile; // full path of the picked file
};

// AutoRepeatJob: what the AutoRepeat wizard generates and its Finish writes into the
// document. The count page fixes N and creates the three arrays anew (1 to N, empty); a
// generator page fills the whole array of the field being set up. A field takes part in
// the run (is written) when its hub button was pressed.
struct AutoRepeatJob
{
    int16_t noOfTabs = 0; // N, 1 to kMaxAutoRepeatTabs
    TextArray fieldA, fieldB, fieldC;
    bool repeatA = false;
    bool repeatB = false;
    bool repeatC = false;
};

// The pages of the AutoRepeat wizard, as the wizard moves between them.
enum class AutoRepeatStep { None, Intro, Count, Hub, Type, Numbering, Style, Names, Text };

// AutoRepeatWizardState: where the wizard stands, alive for the whole run of the program.
struct AutoRepeatWizardState
{
    AutoRepeatStep currentStep = AutoRepeatStep::None; // the type or generator page shown last
    QString currentField;    // "FieldA", "FieldB" or "FieldC"
    int16_t currentFieldNo = 0; // 1, 2 or 3
    int16_t fieldMaxChars = 0;  // the text limit of the field being set up
    QString fieldDoneStatus; // "", "Num_Yes", "Yes_Mon", "Yes_Day" or "Yes_Text"
    bool isMonthWizard = false;
    int16_t monthStyle = 0;
    int16_t dayStyle = 0;
    std::array<bool, 3> fieldDone {}; // A, B, C: set up in this run of the wizard
};

// NameTables: month and day names by style 1 to 4 (1 English full, 2 Afrikaans full,
// 3 English abbreviated, 4 Afrikaans abbreviated); month 1 is January, day 1 Monday.
// Element 0 of each dimension is unused, so that styles, months and days read as numbers.
struct NameTables
{
    std::array<std::array<QString, 13>, 5> monthNames;
    std::array<std::array<QString, 8>, 5> dayNames;
};

struct ProgramState
{
    LabelDocument document;
    DocumentSession session;
    SheetLayout sheet;
    GlobalSettings settings;
    FieldStyle style;
    FieldStyle fontPageStyle; // the font page's copy of style, taken over by Next or Finish
    PrintState print;
    FileState file;
    AutoRepeatJob autoRepeat;
    AutoRepeatWizardState wizard;
    NameTables names;
};
extern ProgramState g_state;

// Back to the state before anything is loaded: start-up and every test begin here.
void ResetProgramState();

inline TextArray &g_asFieldA = g_state.document.fieldA;
inline TextArray &g_asFieldB = g_state.document.fieldB;
inline TextArray &g_asFieldC = g_state.document.fieldC;
inline int32_t &g_lNoOfTabs = g_state.document.noOfTabs;
inline int16_t &g_iNoOfPages = g_state.document.noOfPages;
inline int16_t &g_iLabelsPerPage = g_state.document.labelsPerPage;
inline int16_t &g_iCurrentPage = g_state.document.currentPage;
inline TextArray &g_asPageA = g_state.document.pageA;
inline TextArray &g_asPageB = g_state.document.pageB;
inline TextArray &g_asPageC = g_state.document.pageC;

inline QString &g_sFileName = g_state.session.fileName;
inline bool &g_bDirty = g_state.session.dirty;
inline bool &g_bCanSaveLabels = g_state.session.canSaveLabels;
inline int16_t &g_iCurrentLabelNo = g_state.session.currentLabelNo;
inline bool &g_bLoadState = g_state.session.loadState;
inline LabelBoxes *&g_documentWindow = g_state.session.documentWindow;
inline bool &g_bGridLoaded = g_state.session.gridLoaded;
inline bool &g_bSaveAs = g_state.session.saveAs;
inline bool &g_bExport = g_state.session.exportLabels;
inline bool &g_bImported = g_state.session.imported;

inline int16_t &g_iNoOfRows = g_state.sheet.noOfRows;
inline int16_t &g_iNoOfCols = g_state.sheet.noOfCols;
inline int16_t &g_iWidthA = g_state.sheet.widthA;
inline int16_t &g_iWidthB = g_state.sheet.widthB;
inline int16_t &g_iRowPitch = g_state.sheet.rowPitch;
inline int16_t &g_iFieldHeight = g_state.sheet.fieldHeight;
inline QString &g_sStationeryCode = g_state.sheet.stationeryCode;
constexpr int16_t g_iTopOrigin = 10;
constexpr int16_t g_iLeftOrigin = 0;
constexpr int16_t g_iColGap = 30;
constexpr int16_t g_iFieldGap = 10;

inline bool &g_bAskBeforeDelete = g_state.settings.askBeforeDelete;
inline bool &g_bStartWithSetup = g_state.settings.startWithSetup;
inline QString &g_sStationeryType = g_state.settings.stationeryType;
inline QString &g_sPageSize = g_state.settings.pageSize;
inline int16_t &g_iOptType = g_state.settings.optType;
inline QString &g_sPrinter = g_state.settings.printer;
inline int16_t &g_iNoOfFields = g_state.settings.noOfFields;
inline QString &g_sApplicationPath = g_state.settings.applicationPath;
inline QString &g_sImagesPath = g_state.settings.imagesPath;
inline QString &g_sLablesPath = g_state.settings.lablesPath;
inline int &g_iResponse = g_state.settings.response;

inline std::array<QString, 3> &g_asFontName = g_state.style.fontName;
inline std::array<int16_t, 3> &g_aiFontSize = g_state.style.fontSize;
inline std::array<bool, 3> &g_abFontBold = g_state.style.fontBold;
inline std::array<bool, 3> &g_abFontItalic = g_state.style.fontItalic;
inline std::array<bool, 3> &g_abFontUnderline = g_state.style.fontUnderline;
inline std::array<int16_t, 3> &g_aiHorizontalAlignment = g_state.style.horizontalAlignment;
inline std::array<int16_t, 3> &g_aiVerticalAlignment = g_state.style.verticalAlignment;
inline int16_t &g_iFieldAMaxChars = g_state.style.fieldAMaxChars;
inline int16_t &g_iFieldBMaxChars = g_state.style.fieldBMaxChars;
inline int16_t &g_iFieldCMaxChars = g_state.style.fieldCMaxChars;

inline bool &g_bPrinterError = g_state.print.printerError;
inline bool &g_bDefaultMarginsSet = g_state.print.defaultMarginsSet;
inline int16_t &g_iFinishResponse = g_state.print.finishResponse;
inline double &g_dBandHeight = g_state.print.bandHeight;
inline double &g_dTextHeight = g_state.print.textHeight;
inline double &g_dTabTop = g_state.print.tabTop;
inline double &g_dTabLeft = g_state.print.tabLeft;
inline double &g_dTabHeight = g_state.print.tabHeight;
inline double &g_dTabWidth = g_state.print.tabWidth;
inline double &g_dFieldCGap = g_state.print.fieldCGap;
inline double &g_dDetailHeight = g_state.print.detailHeight;

inline bool &g_bError = g_state.file.error;
inline bool &g_bReadWithErrors = g_state.file.readWithErrors;
inline WorkbookReader *&g_oWorkbook = g_state.file.workbook;
inline QString &g_sSelectedSheet = g_state.file.selectedSheet;
inline QString &g_sFoundPath = g_state.file.foundPath;
inline QString &g_sFoundFile = g_state.file.foundFile;

inline int16_t &g_iAutoRepNoOfTabs = g_state.autoRepeat.noOfTabs;
inline TextArray &g_asAutoRepFieldA = g_state.autoRepeat.fieldA;
inline TextArray &g_asAutoRepFieldB = g_state.autoRepeat.fieldB;
inline TextArray &g_asAutoRepFieldC = g_state.autoRepeat.fieldC;
inline bool &g_bRepeatA = g_state.autoRepeat.repeatA;
inline bool &g_bRepeatB = g_state.autoRepeat.repeatB;
inline bool &g_bRepeatC = g_state.autoRepeat.repeatC;

inline AutoRepeatStep &g_eCurrentWizStep = g_state.wizard.currentStep;
inline QString &g_sCurrentField = g_state.wizard.currentField;
inline int16_t &g_iCurrentFieldNo = g_state.wizard.currentFieldNo;
inline int16_t &g_iFieldMaxChars = g_state.wizard.fieldMaxChars;
inline QString &g_sFieldDoneStatus = g_state.wizard.fieldDoneStatus;
inline bool &g_bIsMonthWizard = g_state.wizard.isMonthWizard;
inline int16_t &g_iMonthStyle = g_state.wizard.monthStyle;
inline int16_t &g_iDayStyle = g_state.wizard.dayStyle;

inline std::array<std::array<QString, 13>, 5> &g_asMonthNames = g_state.names.monthNames;
inline std::array<std::array<QString, 8>, 5> &g_asDayNames = g_state.names.dayNames;
