#pragma once

#include "core/ProgramState.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// The printer set-up wizard's choices, apart from its pages. They change the global
// settings in memory only; the wizard's Finish stores them.

// One run of the wizard, from its first page to its last: keeps what the wizard may change
// (the global settings, the rows and columns of the sheet, the field styles, the current
// printer) as it was when the wizard opened, or as Finish last stored it, for its Cancel and
// its pages' close box to put back.
class PrinterWizardRun
{
public:
    PrinterWizardRun();
    ~PrinterWizardRun();
    PrinterWizardRun(const PrinterWizardRun &) = delete;
    PrinterWizardRun &operator=(const PrinterWizardRun &) = delete;

private:
    std::optional<PrintState::WizardStart> m_outer;
};

// Drops the wizard's changes: everything it may change goes back to how it was when the
// wizard opened (or Finish last stored it), and the status bar shows that again. A page shown outside a run reloads
// the global settings.
void DropWizardChanges();

// Page 2: the installed printers and the entry to choose.
struct WizardPrinters
{
    QStringList names;  // the platform's order
    int selected = -1;  // index into names; -1 chooses nothing
};

// The stored printer g_sPrinter when it is installed, else the current printer (which then
// becomes g_sPrinter); names compare exactly. Nothing when no printer can be reached.
std::optional<WizardPrinters> ListWizardPrinters();

// Page 2 reached no printer: says so. On the start-up road the program ends here; from a
// menu or the page set-up only the wizard ends, its changes dropped (DropWizardChanges).
void NoPrinterForWizard();

// Page 3: the stationery option of a stationery type (0 "A4", 1 "DL_v", 2 "DL_h"), -1 for
// any other text.
int StationeryOption(const QString &stationeryType);

// A stationery option chosen: stationery type, page size, stationery code and layout, then
// rows and columns, then the status bar. Any other option changes nothing.
void ChooseStationery(int option);

// Page 4: what the label-type buttons show for a stationery type.
struct LabelTypeButton
{
    bool visible = false;
    QString caption;      // two lines
    QString picture;      // file name in the picture folder
    int pictureWidth = 0; // twips
    int pictureHeight = 0;
};

struct LabelTypePage
{
    QString stationeryText; // the text of lblStationary
    std::array<LabelTypeButton, 4> buttons;
};

// Nothing for a stationery type other than "A4", "DL_v" and "DL_h": the page stays as designed.
std::optional<LabelTypePage> LabelTypePageOf(const QString &stationeryType);

// The button a layout selects when page 4 is set up (4 selects 0, 5 selects 2); -1 for none.
int LabelTypeButtonOfLayout(int16_t optType);

// The button SetOptType selects for the stationery type and layout.
int SetOptTypeButton(const QString &stationeryType, int16_t optType);

// A label-type button chosen: the layout, rows and columns, then the status bar. On DL
// stationery buttons 1 and 3 leave the layout as it is.
void ChooseLabelType(int button);

// The status bar after a stationery or label-type choice: rows and columns in the
// wizard's own wording ("8 Rows, 3 Colums").
void RefreshWizardStatusBar();

// The Cancel question of a page (1 to 5): its text (page 1 has one blank after "saved.")
// and its icon (question mark on page 4, exclamation mark elsewhere).
QString WizardCancelQuestion(int page);
int WizardCancelIcon(int page);

// Asks the Cancel question of a page; Yes reloads the global settings, dropping the
// wizard's changes. Returns whether the page is to close.
bool ConfirmWizardCancel(int page);

// A test page: one page of sample labels ("Field 1" ...) in the current layout, with the
// fields in use or with all three; says so when it went to the printer. g_iNoOfFields is
// the same afterwards whatever happened.
bool PrintWizardTestPage(bool allThreeFields);

// The marks of the test page's rows 1 to 4, set by the fixes (also from the margin set-up
// opened from the menu) and shown by page 5 until the wizard leaves it.
using TestPageMark = PrintState::TestPageMark;
void MarkTestPageRow(int row, TestPageMark mark);
TestPageMark TestPageRowMark(int row);
void ClearTestPageMarks();

// Finish: rows and columns of the layout, the status bar, and the global settings stored;
// then the document is fitted to the layout and its window, when shown, rebuilt in it, as
// the page set-up's OK does. A later Cancel or close box of the run keeps what was stored.
void StoreWizardChoices();
