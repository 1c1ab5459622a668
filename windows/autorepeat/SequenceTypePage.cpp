/*
 * Lets the user pick the kind of sequence for the current field and sends Next to the matching
 * page. The four options share one button group, so at most one is checked. A click on any option
 * enables Next, and the month and day options also set the flag that later pages read to choose
 * between months and days.
 */
#include "autorepeat/SequenceTypePage.h"
#include "autorepeat/AutoRepeatWizard.h"

#include "autorepeat/AutoRepeatWizardState.h"
#include "services/FormPosition.h"
#include "services/TwipsGeometry.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

SequenceTypePage::SequenceTypePage()
    : AutoRepeatPage(kObjectName, QStringLiteral("autowiz2b"),
                     CancelQuestion::OneBlank)
{
    AddLabel("lblAutoRepWiz1", QString(), 240, 240, 6720, 300);
    AddLabel("lblAutoRepWiz2", QString(), 240, 600, 6720, 300);
    auto *group = new QButtonGroup(this);
    // Each option is 3000 by 300 twips at left 480, joins the group and enables Next when clicked.
    const auto option = [this, group](const char *name, const QString &caption, int top) {
        auto *button = new QRadioButton(caption, this);
        button->setObjectName(QLatin1String(name));
        PlaceTwips(button, 480, top, 3000, 300);
        group->addButton(button);
        connect(button, &QRadioButton::clicked, this, [this] { nextButton->setEnabled(true); });
        return button;
    };
    textOption = option("optText", QStringLiteral("Text Wizard"), 1200);
    numberOption = option("optNum", QStringLiteral("Numbering Wizard"), 1680);
    monthOption = option("optMth", QStringLiteral("Month Wizard"), 2160);
    dayOption = option("optDay", QStringLiteral("Day Wizard"), 2640);
    // Months and days share the style and name pages, and this flag alone tells the two apart.
    connect(monthOption, &QRadioButton::clicked, this, [] { g_bIsMonthWizard = true; });
    connect(dayOption, &QRadioButton::clicked, this, [] { g_bIsMonthWizard = false; });
    AddExampleTab(4320, 1560);

    LoadFormPosition(this);
    g_eCurrentWizStep = AutoRepeatStep::Type;
    SetWizardLabels(this);
    // Next stays disabled until an option is clicked, so NextClicked runs once a choice has been
    // made.
    nextButton->setEnabled(false);
    finishButton->setEnabled(false);
}

void SequenceTypePage::Activate()
{
    g_eCurrentWizStep = AutoRepeatStep::Type;
    SetWizardLabels(this);
}

void SequenceTypePage::NextClicked()
{
    // Month and day both lead to the style page. With no option checked, no branch runs and the
    // page stays.
    if (numberOption->isChecked())
        CloseAndShow(AutoRepeatStep::Numbering);
    else if (monthOption->isChecked() || dayOption->isChecked())
        CloseAndShow(AutoRepeatStep::Style);
    else if (textOption->isChecked())
        CloseAndShow(AutoRepeatStep::Text);
}

// Going back closes the page, so the choice is cleared on the next visit.
void SequenceTypePage::PreviousClicked() { CloseAndShow(AutoRepeatStep::Hub); }
