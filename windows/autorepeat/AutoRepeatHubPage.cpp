/*
 * Lets the user pick which of up to three fields to set up next, and ends the run. Each field
 * button stores the field's number, name and character limit in shared globals and sets that
 * field's repeat flag. It then hides the hub for the type page, so the hub and its done marks
 * survive. Each time the hub is shown it re-enables the buttons for the current number of fields
 * and colours the finished ones. Next opens the font page once all fields are done, and a
 * successful FinishAutoRepeat ends the wizard.
 */
#include "autorepeat/AutoRepeatHubPage.h"
#include "autorepeat/AutoRepeatWizard.h"

#include "autorepeat/ApplyAutoRepeat.h"
#include "autorepeat/AutoRepeatWizardState.h"
#include "core/DocumentView.h"
#include "core/FieldLimits.h"
#include "core/GlobalSettings.h"
#include "core/StatusBar.h"
#include "document/LabelDocument.h"
#include "services/FormPosition.h"
#include "services/TwipsGeometry.h"

#include <QLabel>
#include <QPushButton>

AutoRepeatHubPage::AutoRepeatHubPage()
    : AutoRepeatPage(kObjectName, QStringLiteral("autowiz2a"),
                     CancelQuestion::OneBlank)
{
    AddLabel("lblAutoRepWiz1",
             QStringLiteral("Please choose in which field you would like a wizard to assist you in customizing your "
                            "tab layout."),
             240, 360, 6720, 720);
    // Buttons stand in one column 2400 twips from the left, 720 twips apart; each captures its
    // field number by value for fieldClicked.
    const auto fieldButton = [this](const char *name, const QString &caption, int top, int16_t fieldNo) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        PlaceTwips(button, 2400, top, 2400, 495);
        connect(button, &QPushButton::clicked, this, [this, fieldNo] { fieldClicked(fieldNo); });
        return button;
    };
    fieldAButton = fieldButton("cmdFieldA", QStringLiteral("Field A"), 1320, 1);
    fieldBButton = fieldButton("cmdFieldB", QStringLiteral("Field B"), 2040, 2);
    fieldCButton = fieldButton("cmdFieldC", QStringLiteral("Field C"), 2760, 3);

    LoadFormPosition(this);
    ClearFieldsDone(); // the marks live as long as the hub
    EnableFieldButtons();
    nextButton->setEnabled(true);
}

void AutoRepeatHubPage::Activate()
{
    // The number of fields may have changed since the hub was made.
    EnableFieldButtons();
    ShowFieldMarks();
}

void AutoRepeatHubPage::ShowFieldMarks()
{
    const std::pair<QPushButton *, int16_t> buttons[3] = {{fieldAButton, 1}, {fieldBButton, 2}, {fieldCButton, 3}};
    for (const auto &[button, fieldNo] : buttons) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button,
                         IsFieldDone(fieldNo) ? WizardColour::Magenta : QPalette().color(QPalette::Button));
        button->setPalette(palette);
    }
}

void AutoRepeatHubPage::EnableFieldButtons()
{
    // With a count outside 1 to 3 the buttons keep their current enabled state. With 2 fields, A
    // and B are enabled and C is disabled.
    if (g_iNoOfFields < 1 || g_iNoOfFields > 3)
        return;
    fieldAButton->setEnabled(true);
    fieldBButton->setEnabled(g_iNoOfFields >= 2);
    fieldCButton->setEnabled(g_iNoOfFields == 3);
}

void AutoRepeatHubPage::fieldClicked(int16_t fieldNo)
{
    g_iCurrentFieldNo = fieldNo;
    g_sCurrentField = FieldNameOf(fieldNo);
    g_iFieldMaxChars = FieldCharLimit(fieldNo, g_iNoOfFields);
    (fieldNo == 1 ? g_bRepeatA : fieldNo == 2 ? g_bRepeatB : g_bRepeatC) = true;
    HideAndShow(AutoRepeatStep::Type);
}

// CheckAllFieldsDone opens the font page only when the hub exists and every field is done;
// otherwise Next does nothing.
void AutoRepeatHubPage::NextClicked() { CheckAllFieldsDone(); }

void AutoRepeatHubPage::PreviousClicked() { CloseAndShow(AutoRepeatStep::Count); }

void AutoRepeatHubPage::FinishClicked()
{
    // On failure the hub stays open; AutoRepeatStep::None ends the wizard's loop.
    if (FinishAutoRepeat())
        CloseAndShow(AutoRepeatStep::None);
}
