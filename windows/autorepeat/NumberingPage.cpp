/*
 * Collects a first number, a number format and texts to put before and after the number, and
 * generates the current field's numbering from them. The constructor lays out the inputs and fills
 * the format list once. Next hands the inputs to GenerateNumbering; on success it hides the page,
 * so the inputs stay for a later visit, and marks the field on the hub. Previous closes the page
 * instead, so going back loses the inputs.
 */
#include "autorepeat/NumberingPage.h"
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

NumberingPage::NumberingPage()
    : AutoRepeatPage(kObjectName, QStringLiteral("autowiz5a"),
                     CancelQuestion::OneBlank)
{
    MakeGeneratorPage();
    AddLabel("lblAutoRepWiz3", QStringLiteral("What would you like the first number of the tab to be ?"), 240, 1200,
             4560, 300);
    firstNumberEdit = lineEdit(this, "txtFirstNumber", QStringLiteral("1"), 4920, 1170, 1200);
    AddLabel("lblAutoRepWiz4", QStringLiteral("What type of tab numbering format would you like ?"), 240, 1800, 6720,
             300);
    numberFormatList = new QComboBox(this);
    numberFormatList->setObjectName(QStringLiteral("cboNumberFormat"));
    PlaceTwips(numberFormatList, 240, 2130, 6720, 330);
    AddLabel("lblAutoRepWiz5", QStringLiteral("You can add any text before and/or after the number ! "), 240, 2880,
             6720, 300);
    textBeforeNumber = lineEdit(this, "Text1", QString(), 240, 3300, 2880);
    // The 9999 label sits between the two text boxes to show where the number falls between the
    // before and after texts.
    AddLabel("Label1", QStringLiteral("9999"), 3180, 3330, 840, 300)->setAlignment(Qt::AlignCenter);
    textAfterNumber = lineEdit(this, "Text2", QString(), 4080, 3300, 2880);

    LoadFormPosition(this);
    g_eCurrentWizStep = AutoRepeatStep::Numbering;
    // The list is filled only in the constructor. Next hides the page rather than closing it, so
    // filling it again on a later showing would repeat the entries.
    FillNumberFormats();
    SetWizardLabels(this);
    finishButton->setEnabled(false);
}

void NumberingPage::FillNumberFormats()
{
    numberFormatList->addItems(NumberFormatEntries());
    // The first entry is the default format.
    numberFormatList->setCurrentIndex(0);
}

void NumberingPage::Activate()
{
    g_eCurrentWizStep = AutoRepeatStep::Numbering;
    SetWizardLabels(this);
}

void NumberingPage::NextClicked()
{
    // When GenerateNumbering returns false, nothing is marked and the page stays open with a
    // message giving the signed 32-bit range.
    if (!GenerateNumbering(firstNumberEdit->text(), numberFormatList->currentText(), textBeforeNumber->text(),
                           textAfterNumber->text(), g_iAutoRepNoOfTabs, AutoRepeatArrayOf(g_iCurrentFieldNo))) {
        MsgBox(QStringLiteral("The value must be between -2147483648 and 2147483647"), Msg::OKOnly | Msg::Information,
               g_sAppName);
        return;
    }
    // The status is set before the page leaves, then MarkFieldDone and CheckAllFieldsDone run.
    g_sFieldDoneStatus = QStringLiteral("Num_Yes");
    HideAndShow(AutoRepeatStep::Hub);
    MarkFieldDone();
    CheckAllFieldsDone();
}

void NumberingPage::PreviousClicked() { CloseAndShow(AutoRepeatStep::Type); }
