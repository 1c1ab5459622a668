/*
 * Lets the user tick month or day names and builds the current field's sequence from them. The
 * constructor lays out twelve month boxes and seven day boxes on one grid, then captions and shows
 * only the set of the current mode, in the chosen style. Later handlers tell the mode from the
 * heading text. The tick-all and upper-case boxes act on the captions, and Next passes the ticked
 * captions, in index order, to the generator before returning to the hub.
 */
#include "autorepeat/NameChoicePage.h"
#include "autorepeat/AutoRepeatWizard.h"

#include "autorepeat/AutoRepeatJob.h"
#include "autorepeat/AutoRepeatWizardState.h"
#include "autorepeat/NameTables.h"
#include "core/GlobalSettings.h"
#include "platform/MessageBox.h"
#include "services/FormPosition.h"
#include "services/TwipsGeometry.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

QCheckBox *tickBox(QWidget *parent, const QString &name, const QString &caption, int left, int top)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    PlaceTwips(box, left, top, 2040, 300);
    return box;
}

} // namespace

NameChoicePage::NameChoicePage()
    : AutoRepeatPage(kObjectName, QStringLiteral("autowiz6a"),
                     CancelQuestion::TwoBlanks)
{
    MakeGeneratorPage();
    // Months in three columns of four, days in the same places; both made hidden, disabled
    // and without captions.
    for (int i = 1; i <= 12; ++i) {
        // The boxes fill four per column, column by column: for i = 6 the column is 1 and the row
        // is 1, so the box sits at 2400, 1740 twips.
        const int column = (i - 1) / 4, row = (i - 1) % 4;
        QCheckBox *box = tickBox(this, QStringLiteral("chkMonth(%1)").arg(i), QString(), 240 + 2160 * column,
                                 1320 + 420 * row);
        box->setVisible(false);
        box->setEnabled(false);
        monthBoxes[size_t(i)] = box;
        // The day boxes take the places of the first seven month boxes, so the two sets overlap
        // and only the set made visible below can be seen.
        if (i <= 7) {
            QCheckBox *day = tickBox(this, QStringLiteral("chkDay(%1)").arg(i), QString(), 240 + 2160 * column,
                                     1320 + 420 * row);
            day->setVisible(false);
            day->setEnabled(false);
            dayBoxes[size_t(i)] = day;
        }
    }
    tickAllBox = tickBox(this, QStringLiteral("chkTagAll"), QStringLiteral("Select All"), 240, 3240);
    upperCaseBox = tickBox(this, QStringLiteral("chkUpperCase"), QStringLiteral("Upper Case all text"), 2400, 3240);
    PlaceTwips(upperCaseBox, 2400, 3240, 3000, 300);
    connect(tickAllBox, &QCheckBox::toggled, this, [this](bool ticked) { tickAllClicked(ticked); });
    connect(upperCaseBox, &QCheckBox::toggled, this, [this](bool ticked) { upperCaseClicked(ticked); });

    LoadFormPosition(this);
    g_eCurrentWizStep = AutoRepeatStep::Names;
    // The style page always sets a style 1 to 4.
    const auto style = size_t(qBound(1, int(g_bIsMonthWizard ? g_iMonthStyle : g_iDayStyle), 4));
    const QList<QCheckBox *> boxes = nameBoxes(g_bIsMonthWizard);
    for (int i = 1; i <= boxes.size(); ++i) {
        QCheckBox *box = boxes[i - 1];
        // The captions are read only here. Previous closes this page, so a style changed on the
        // style page reaches a newly made page.
        box->setText(g_bIsMonthWizard ? g_asMonthNames[style][size_t(i)] : g_asDayNames[style][size_t(i)]);
        box->setEnabled(true);
        box->setVisible(true);
    }
    SetWizardLabels(this);
    finishButton->setEnabled(false);
}

QList<QCheckBox *> NameChoicePage::nameBoxes(bool months) const
{
    QList<QCheckBox *> boxes;
    // Element 0 is skipped, so list position k holds box k + 1.
    if (months)
        boxes.append(QList<QCheckBox *>(monthBoxes.begin() + 1, monthBoxes.end()));
    else
        boxes.append(QList<QCheckBox *>(dayBoxes.begin() + 1, dayBoxes.end()));
    return boxes;
}

bool NameChoicePage::monthMode() const
{
    const auto *heading = findChild<QLabel *>(QStringLiteral("lblAutoRepWiz1"));
    // This is true only when the heading contains MONTH, in any letter case. Without that label,
    // the page works on the day boxes.
    return heading && heading->text().toUpper().contains(QLatin1String("MONTH"));
}

void NameChoicePage::Activate()
{
    g_eCurrentWizStep = AutoRepeatStep::Names;
    SetWizardLabels(this);
}

void NameChoicePage::tickAllClicked(bool ticked)
{
    // When ticked, the box turns red and every box of the present mode is ticked; unticking clears
    // them all.
    SetTextColour(tickAllBox, ticked ? WizardColour::Red : WizardColour::Black);
    for (QCheckBox *box : nameBoxes(monthMode()))
        box->setChecked(ticked);
}

void NameChoicePage::upperCaseClicked(bool ticked)
{
    // The captions are sent in a fixed order: twelve month boxes, seven day boxes, then the two
    // option boxes. They are written back by the same index, so the list must come back with the
    // same length and order.
    QList<QCheckBox *> boxes = nameBoxes(true) + nameBoxes(false);
    boxes << tickAllBox << upperCaseBox;
    QStringList captions;
    for (const QCheckBox *box : boxes)
        captions << box->text();
    // The count passed is 12 in month mode and 7 in day mode. Only a result above zero recolours
    // the upper-case box.
    const int converted = ConvertNameCaptions(captions, ticked, monthMode() ? 12 : 7);
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(captions[i]);
    if (converted > 0)
        SetTextColour(upperCaseBox, ticked ? WizardColour::Red : WizardColour::Black);
}

void NameChoicePage::NextClicked()
{
    const bool months = monthMode();
    QStringList ticked;
    // The captions go to the generator as shown, so an upper-case conversion carries into the
    // generated names.
    for (const QCheckBox *box : nameBoxes(months))
        if (box->isChecked())
            ticked << box->text();
    // When GenerateNames returns false, the page stays open with nothing marked, and the message
    // asks for a selection.
    if (!GenerateNames(ticked, g_iAutoRepNoOfTabs, AutoRepeatArrayOf(g_iCurrentFieldNo))) {
        MsgBox(QStringLiteral("Please make a selection before you click next or click on Cancel."),
               Msg::OKOnly | Msg::Critical, g_sAppName);
        return;
    }
    // The status names months or days according to the flag set on the type page.
    g_sFieldDoneStatus = g_bIsMonthWizard ? QStringLiteral("Yes_Mon") : QStringLiteral("Yes_Day");
    CloseAndShow(AutoRepeatStep::Hub);
    MarkFieldDone();
    CheckAllFieldsDone();
}

// Going back closes the page, so the ticks are not kept.
void NameChoicePage::PreviousClicked() { CloseAndShow(AutoRepeatStep::Style); }
