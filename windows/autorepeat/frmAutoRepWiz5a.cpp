/*
 * Takes a first number, a number format and texts to put before and after the number, and
 * generates the current field's numbering from them. The constructor builds the inputs and fills
 * the format list once. On success, Next hides the page, so its inputs stay for the next visit,
 * and marks the field on the hub. Previous closes the page, which drops the inputs.
 */
#include "autorepeat/frmAutoRepWiz5a.h"
#include "autorepeat/AutoRepeatWizard.h"

#include "autorepeat/AutoRepeatJob.h"
#include "autorepeat/AutoRepeatWizardState.h"
#include "autorepeat/Sequences.h"
#include "core/GlobalSettings.h"
#include "platform/MessageBox.h"
#include "services/FormPosition.h"
#include "services/TwipsGeometry.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &text, int left, int top, int width)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    PlaceTwips(edit, left, top, width, 330);
    return edit;
}

} // namespace

frmAutoRepWiz5a::frmAutoRepWiz5a()
    : AutoRepeatPage(QStringLiteral("frmAutoRepWiz5a"), QStringLiteral("autowiz5a"),
                     CancelQuestion::OneBlank)
{
    MakeGeneratorPage();
    AddLabel("lblAutoRepWiz3", QStringLiteral("What would you like the first number of the tab to be ?"), 240, 1200,
             4560, 300);
    // The first number defaults to 1.
    txtFirstNumber = lineEdit(this, "txtFirstNumber", QStringLiteral("1"), 4920, 1170, 1200);
    AddLabel("lblAutoRepWiz4", QStringLiteral("What type of tab numbering format would you like ?"), 240, 1800, 6720,
             300);
    cboNumberFormat = new QComboBox(this);
    cboNumberFormat->setObjectName(QStringLiteral("cboNumberFormat"));
    PlaceTwips(cboNumberFormat, 240, 2130, 6720, 330);
    AddLabel("lblAutoRepWiz5", QStringLiteral("You can add any text before and/or after the number ! "), 240, 2880,
             6720, 300);
    Text1 = lineEdit(this, "Text1", QString(), 240, 3300, 2880);
    // The 9999 label stands for the number, placed between the before and after texts it will
    // join.
    AddLabel("Label1", QStringLiteral("9999"), 3180, 3330, 840, 300)->setAlignment(Qt::AlignCenter);
    Text2 = lineEdit(this, "Text2", QString(), 4080, 3300, 2880);

    LoadFormPosition(this);
    g_eCurrentWizStep = WizardStep::Numbering;
    // The list is filled only here. The page is hidden rather than closed after Next, so filling
    // it on each showing would repeat the entries.
    FillNumberFormats();
    SetWizardLabels(this);
    cmdFinish->setEnabled(false);
}

void frmAutoRepWiz5a::FillNumberFormats()
{
    cboNumberFormat->addItems(NumberFormatEntries());
    cboNumberFormat->setCurrentIndex(0);
}

void frmAutoRepWiz5a::Activate()
{
    g_eCurrentWizStep = WizardStep::Numbering;
    SetWizardLabels(this);
}

void frmAutoRepWiz5a::NextClicked()
{
    // The inputs, the label count and the current field's array all go to GenerateNumbering. When
    // it returns false, nothing is marked and the page stays open with the range message.
    if (!GenerateNumbering(txtFirstNumber->text(), cboNumberFormat->currentText(), Text1->text(), Text2->text(),
                           g_iAutoRepNoOfTabs, AutoRepeatArrayOf(g_iCurrentFieldNo))) {
        MsgBox(QStringLiteral("The value must be between -2147483648 and 2147483647"), Msg::OKOnly | Msg::Information,
               g_sAppName);
        return;
    }
    // The status is set before the page hides, then MarkFieldDone and CheckAllFieldsDone run.
    g_sFieldDoneStatus = QStringLiteral("Num_Yes");
    HideAndShow(WizardStep::Hub);
    MarkFieldDone();
    CheckAllFieldsDone();
}

// Going back closes the page, so its inputs are made anew on the next visit.
void frmAutoRepWiz5a::PreviousClicked() { CloseAndShow(WizardStep::Type); }
