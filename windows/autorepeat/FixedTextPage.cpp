/*
 * Collects one fixed text for the field being set up and writes it into that field's sequence for
 * every label of the run. The constructor builds the generator layout and the input box. Activate
 * sets the shared step and the box's length limit each time the page is shown. Next generates the
 * text, returns to the hub and marks the field.
 */
#include "autorepeat/FixedTextPage.h"
#include "autorepeat/AutoRepeatWizard.h"

#include "autorepeat/AutoRepeatJob.h"
#include "autorepeat/AutoRepeatWizardState.h"
#include "autorepeat/Sequences.h"
#include "core/FieldLimits.h"
#include "core/GlobalSettings.h"
#include "services/FormPosition.h"
#include "services/TwipsGeometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FixedTextPage::FixedTextPage()
    : AutoRepeatPage(kObjectName, QStringLiteral("autowiz5d"),
                     CancelQuestion::TwoBlanks)
{
    MakeGeneratorPage();
    AddLabel("lblAutoRepWiz2", QString(), 240, 600, 3960, 300);
    fixedTextEdit = new QLineEdit(QStringLiteral("12345678901234567890"), this);
    fixedTextEdit->setObjectName(QStringLiteral("txtInput"));
    PlaceTwips(fixedTextEdit, 240, 1320, 4200, 330);
    AddLabel("Label6", QStringLiteral("Note :"), 240, 1920, 840, 300);
    AddLabel("Label2", QString(), 1080, 1920, 5880, 300);
    AddLabel("Label1", QString(), 1080, 2220, 5880, 300);
    AddLabel("Label4", QString(), 1080, 2520, 5880, 300);
    AddLabel("lblFontNote", QString(), 240, 3000, 6720, 720);

    LoadFormPosition(this);
    g_eCurrentWizStep = AutoRepeatStep::Text;
    SetWizardLabels(this);
    // The sample text starts selected, so the first keystroke replaces it.
    fixedTextEdit->selectAll();
    finishButton->setEnabled(false);
}

void FixedTextPage::Activate()
{
    // The step is shared by every page, so it is set again on each showing; SetWizardLabels picks
    // its heading texts from it.
    g_eCurrentWizStep = AutoRepeatStep::Text;
    SetWizardLabels(this);
    // From now on the box takes the field's limit; a longer text loses its end.
    fixedTextEdit->setMaxLength(g_iFieldMaxChars > 0 ? g_iFieldMaxChars : 32767);
}

void FixedTextPage::NextClicked()
{
    // The text goes into the current field's array together with that field's character limit,
    // which depends on how many fields are in use, and the label count of the run.
    GenerateText(fixedTextEdit->text(), FieldCharLimit(g_iCurrentFieldNo, g_iNoOfFields), g_iAutoRepNoOfTabs,
                 AutoRepeatArrayOf(g_iCurrentFieldNo));
    CloseAndShow(AutoRepeatStep::Hub);
    // The status is set after the page has left for the hub, but before MarkFieldDone and
    // CheckAllFieldsDone run.
    g_sFieldDoneStatus = QStringLiteral("Yes_Text");
    MarkFieldDone();
    CheckAllFieldsDone();
}

// Going back hides the page rather than closing it, so the typed text is still there on the next
// visit.
void FixedTextPage::PreviousClicked() { HideAndShow(AutoRepeatStep::Type); }
