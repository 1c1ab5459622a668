/*
 * Asks for the style of the month or day names and stores it for the name page. Each of the four
 * radio options writes the same style number to both the month and the day setting. Next stays
 * disabled until one option is clicked.
 */
#include "autorepeat/NameStylePage.h"
#include "autorepeat/AutoRepeatWizard.h"

#include "autorepeat/AutoRepeatWizardState.h"
#include "autorepeat/NameTables.h"
#include "services/FormPosition.h"
#include "services/TwipsGeometry.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

NameStylePage::NameStylePage()
    : AutoRepeatPage(kObjectName, QStringLiteral("autowiz5b"),
                     CancelQuestion::TwoBlanksNoSpace)
{
    AddHeading();
    AddLabel("lblAutoRepWiz2", QString(), 240, 600, 6720, 300);
    AddExampleTab(4560, 1200);
    auto *group = new QButtonGroup(this);
    for (int16_t style = 1; style <= 4; ++style) {
        auto *option = new QRadioButton(NameStyleCaption(style), this);
        option->setObjectName(QStringLiteral("OptDayMon(%1)").arg(style));
        // The options are 480 twips apart: style 3 sits at 1200 + 960 = 2160.
        PlaceTwips(option, 480, 1200 + 480 * (style - 1), 3600, 300);
        group->addButton(option);
        connect(option, &QRadioButton::clicked, this, [this, style] {
            g_iMonthStyle = style;
            g_iDayStyle = style;
            nextButton->setEnabled(true);
        });
        styleOptions[size_t(style)] = option;
    }

    LoadFormPosition(this);
    g_eCurrentWizStep = AutoRepeatStep::Style;
    SetWizardLabels(this);
    // Both styles are reset to 1 whenever the page is made, so a value from an earlier visit is
    // dropped.
    g_iMonthStyle = 1;
    g_iDayStyle = 1;
    nextButton->setEnabled(false);
    finishButton->setEnabled(false);
}

void NameStylePage::Activate()
{
    g_eCurrentWizStep = AutoRepeatStep::Style;
    SetWizardLabels(this);
}

// The name page reads the style in its constructor, so it is built only after a choice here.
void NameStylePage::NextClicked() { CloseAndShow(AutoRepeatStep::Names); }

void NameStylePage::PreviousClicked() { CloseAndShow(AutoRepeatStep::Type); }
