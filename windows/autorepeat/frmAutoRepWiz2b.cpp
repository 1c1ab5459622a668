/*
 * Offers four kinds of sequence for the current field and sends Next to the page for the chosen
 * kind. One button group keeps at most one option checked, and a click on any option enables Next.
 * The month and day options also set g_bIsMonthWizard for the pages after the style page.
 */
#include "autorepeat/frmAutoRepWiz2b.h"
#include "autorepeat/AutoRepeatWizard.h"

#include "autorepeat/AutoRepeatWizardState.h"
#include "services/FormPosition.h"
#include "services/TwipsGeometry.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

frmAutoRepWiz2b::frmAutoRepWiz2b()
    : AutoRepeatPage(QStringLiteral("frmAutoRepWiz2b"), QStringLiteral("autowiz2b"),
                     CancelQuestion::OneBlank)
{
    AddLabel("lblAutoRepWiz1", QString(), 240, 240, 6720, 300);
    AddLabel("lblAutoRepWiz2", QString(), 240, 600, 6720, 300);
    auto *group = new QButtonGroup(this);
    // The options are 3000 by 300 twips at left 480, with tops 480 apart: 1200, 1680, 2160 and
    // 2640.
    const auto option = [this, group](const char *name, const QString &caption, int top) {
        auto *button = new QRadioButton(caption, this);
        button->setObjectName(QLatin1String(name));
        PlaceTwips(button, 480, top, 3000, 300);
        group->addButton(button);
        connect(button, &QRadioButton::clicked, this, [this] { cmdNext->setEnabled(true); });
        return button;
    };
    optText = option("optText", QStringLiteral("Text Wizard"), 1200);
    optNum = option("optNum", QStringLiteral("Numbering Wizard"), 1680);
    optMth = option("optMth", QStringLiteral("Month Wizard"), 2160);
    optDay = option("optDay", QStringLiteral("Day Wizard"), 2640);
    connect(optMth, &QRadioButton::clicked, this, [] { g_bIsMonthWizard = true; });
    connect(optDay, &QRadioButton::clicked, this, [] { g_bIsMonthWizard = false; });
    AddExampleTab(4320, 1560);

    LoadFormPosition(this);
    // The step is set here and again in Activate, because SetWizardLabels picks the heading texts
    // from it.
    g_eCurrentWizStep = WizardStep::Type;
    SetWizardLabels(this);
    // Next waits for a click on an option.
    cmdNext->setEnabled(false);
    cmdFinish->setEnabled(false);
}

void frmAutoRepWiz2b::Activate()
{
    g_eCurrentWizStep = WizardStep::Type;
    SetWizardLabels(this);
}

void frmAutoRepWiz2b::NextClicked()
{
    // Numbering is tested first, and month and day both lead to the one style page. With nothing
    // checked, the page stays as it is.
    if (optNum->isChecked())
        CloseAndShow(WizardStep::Numbering);
    else if (optMth->isChecked() || optDay->isChecked())
        CloseAndShow(WizardStep::Style);
    else if (optText->isChecked())
        CloseAndShow(WizardStep::Text);
}

// Going back closes the page, so the option picked is not kept.
void frmAutoRepWiz2b::PreviousClicked() { CloseAndShow(WizardStep::Hub); }
