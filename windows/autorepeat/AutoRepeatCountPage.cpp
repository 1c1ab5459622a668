/*
 * Takes the number of tabs the wizard is to generate. The line edit starts at 12. Each change
 * trims the text and sorts it through ReadTabCount into not numeric, out of range or in range:
 * these disable Next, reset the text to kMaxAutoRepeatTabs with a message, or enable Next. Moving
 * focus to another control checks the text again with IsNumeric and puts back 12 when that fails.
 * Next reads the count again, clears the fields' done status, starts a new job with the count and
 * closes this page for the hub; Previous closes it for the intro.
 */
#include "autorepeat/AutoRepeatCountPage.h"
#include "autorepeat/AutoRepeatWizard.h"

#include "autorepeat/AutoRepeatJob.h"
#include "autorepeat/Sequences.h"
#include "core/GlobalSettings.h"
#include "platform/MessageBox.h"
#include "platform/Values.h"
#include "services/FormPosition.h"
#include "services/TwipsGeometry.h"
#include "settings/SettingsStore.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AutoRepeatCountPage::AutoRepeatCountPage()
    : AutoRepeatPage(kObjectName, QStringLiteral("autowiz2"),
                     CancelQuestion::OneBlank)
{
    AddLabel("lblAutoRepWiz1", QStringLiteral("How many  tabs do you want to automatically create ?"), 240, 360, 3960,
             480);
    // The textChanged connection is made only after this text is set, so the preset 12 runs no
    // check and Next keeps its default enabled state.
    labelCountEdit = new QLineEdit(QStringLiteral("12"), this);
    labelCountEdit->setObjectName(QStringLiteral("txtNoOfPages"));
    labelCountEdit->setAlignment(Qt::AlignCenter);
    labelCountEdit->setMaxLength(5);
    PlaceTwips(labelCountEdit, 4440, 360, 1215, 330);
    AddLabel("lblAutoRepWiz3", QStringLiteral("Example of a tab"), 2400, 1080, 2400, 240)
        ->setAlignment(Qt::AlignCenter);
    AddExampleTab(2400, 1440);
    AddLabel("lblAutoRepWiz2",
             QStringLiteral("The above picture is a simple tab layout, broken down into three fields. You will be "
                            "required to answer basic questions to help assist you in custom designing your lables to "
                            "meet your requirements. All printing in each field, begins from left to right."),
             240, 2760, 6720, 1200);

    connect(labelCountEdit, &QLineEdit::textChanged, this, [this] { labelCountChanged(); });
    labelCountEdit->installEventFilter(this);

    LoadFormPosition(this);
    g_sCurrentField = QStringLiteral("FieldA");
    // Shows the example tab's lines and fields for the number of fields in use, all captions in
    // black and none highlighted.
    SetFieldPreview(this, QStringLiteral("FieldA"), g_iNoOfFields, false);
    finishButton->setEnabled(false);
}

void AutoRepeatCountPage::labelCountChanged()
{
    const QString text = labelCountEdit->text();
    const QString trimmed = Trim(text);
    if (trimmed != text) {
        labelCountEdit->setText(trimmed); // a change of its own, which tests the trimmed text
        return;
    }
    const WholeNumber count = ReadTabCount(text);
    switch (count.kind) {
    case WholeNumber::NotNumeric:
        nextButton->setEnabled(false);
        break;
    case WholeNumber::OutOfRange:
        // setText re-enters labelCountChanged, so the clamped text is judged again there; Next is
        // not set on this path.
        labelCountEdit->setText(QString::number(kMaxAutoRepeatTabs));
        MsgBox(QStringLiteral("The value must be between 1 and %1").arg(kMaxAutoRepeatTabs),
               Msg::OKOnly | Msg::Information, g_sAppName);
        break;
    case WholeNumber::InRange:
        nextButton->setEnabled(true);
        break;
    }
}

bool AutoRepeatCountPage::eventFilter(QObject *watched, QEvent *event)
{
    // The user moving to another control, not another window coming up over this one.
    if (watched == labelCountEdit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            labelCountLeft();
    }
    // The event is passed on in every case, so the edit still gets its own focus change.
    return AutoRepeatPage::eventFilter(watched, event);
}

void AutoRepeatCountPage::labelCountLeft()
{
    if (IsNumeric(labelCountEdit->text())) {
        nextButton->setEnabled(true);
        return;
    }
    nextButton->setEnabled(false);
    MsgBox(QStringLiteral("Please use numerics only!"), Msg::OKOnly | Msg::Information, g_sAppName);
    // Like any setText here, this re-runs labelCountChanged on the preset text.
    labelCountEdit->setText(QStringLiteral("12"));
    labelCountEdit->selectAll();
}

void AutoRepeatCountPage::NextClicked()
{
    const WholeNumber count = ReadTabCount(labelCountEdit->text());
    // labelCountLeft enables Next on any numeric text, so the range is checked again here; any
    // other kind leaves the page open.
    if (count.kind != WholeNumber::InRange)
        return;
    g_sFieldDoneStatus.clear();
    NewAutoRepeatJob(int16_t(count.value));
    CloseAndShow(AutoRepeatStep::Hub);
}

void AutoRepeatCountPage::PreviousClicked() { CloseAndShow(AutoRepeatStep::Intro); }
