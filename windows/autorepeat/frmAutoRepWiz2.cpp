/*
 * Asks how many labels the run makes and starts a new job of that size. The text is trimmed and
 * checked as it is typed, and an out-of-range count is replaced by 32766. A focus-out check resets
 * non-numeric text to 12. Next reads the count once more, and only an in-range count creates the
 * job and moves to the hub.
 */
#include "autorepeat/frmAutoRepWiz2.h"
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

frmAutoRepWiz2::frmAutoRepWiz2()
    : AutoRepeatPage(QStringLiteral("frmAutoRepWiz2"), QStringLiteral("autowiz2"),
                     CancelQuestion::OneBlank)
{
    AddLabel("lblAutoRepWiz1", QStringLiteral("How many  tabs do you want to automatically create ?"), 240, 360, 3960,
             480);
    txtNoOfPages = new QLineEdit(QStringLiteral("12"), this);
    txtNoOfPages->setObjectName(QStringLiteral("txtNoOfPages"));
    txtNoOfPages->setAlignment(Qt::AlignCenter);
    // Five characters are enough for the largest count the message allows, 32766.
    txtNoOfPages->setMaxLength(5);
    PlaceTwips(txtNoOfPages, 4440, 360, 1215, 330);
    AddLabel("lblAutoRepWiz3", QStringLiteral("Example of a tab"), 2400, 1080, 2400, 240)->setAlignment(Qt::AlignCenter);
    AddExampleTab(2400, 1440);
    AddLabel("lblAutoRepWiz2",
             QStringLiteral("The above picture is a simple tab layout, broken down into three fields. You will be "
                            "required to answer basic questions to help assist you in custom designing your lables to "
                            "meet your requirements. All printing in each field, begins from left to right."),
             240, 2760, 6720, 1200);

    connect(txtNoOfPages, &QLineEdit::textChanged, this, [this] { txtNoOfPages_Change(); });
    txtNoOfPages->installEventFilter(this);

    LoadFormPosition(this);
    g_sCurrentField = QStringLiteral("FieldA");
    // The page starts at field A with no highlight, and the preview matches the number of fields
    // in use.
    SetFieldPreview(this, QStringLiteral("FieldA"), g_iNoOfFields, false);
    cmdFinish->setEnabled(false);
}

void frmAutoRepWiz2::txtNoOfPages_Change()
{
    const QString text = txtNoOfPages->text();
    const QString trimmed = Trim(text);
    // The text is never tested untrimmed. setText fires textChanged again, the nested call tests
    // the trimmed text, and returning here skips a second check on the old text.
    if (trimmed != text) {
        txtNoOfPages->setText(trimmed); // a change of its own, which tests the trimmed text
        return;
    }
    const WholeNumber count = ReadTabCount(text);
    switch (count.kind) {
    case WholeNumber::NotNumeric:
        cmdNext->setEnabled(false);
        break;
    case WholeNumber::OutOfRange:
        // This setText runs a nested change check on 32766 before the message appears.
        txtNoOfPages->setText(QStringLiteral("32766"));
        MsgBox(QStringLiteral("The value must be between 1 and 32766"), Msg::OKOnly | Msg::Information, g_sAppName);
        break;
    case WholeNumber::InRange:
        cmdNext->setEnabled(true);
        break;
    }
}

bool frmAutoRepWiz2::eventFilter(QObject *watched, QEvent *event)
{
    // The user moving to another control, not another window coming up over this one.
    if (watched == txtNoOfPages && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus leaving for a message box or another window comes with these reasons. Skipping
        // them keeps a message shown by the change check from also starting the focus check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtNoOfPages_LostFocus();
    }
    // Every event goes on to the base filter, whether or not it was handled here.
    return AutoRepeatPage::eventFilter(watched, event);
}

void frmAutoRepWiz2::txtNoOfPages_LostFocus()
{
    // Only a numeric test happens here; the range is left to the change check.
    if (IsNumeric(txtNoOfPages->text())) {
        cmdNext->setEnabled(true);
        return;
    }
    cmdNext->setEnabled(false);
    MsgBox(QStringLiteral("Please use numerics only!"), Msg::OKOnly | Msg::Information, g_sAppName);
    // Resetting the text to 12 fires the change check again on the new text.
    txtNoOfPages->setText(QStringLiteral("12"));
    txtNoOfPages->selectAll();
}

void frmAutoRepWiz2::NextClicked()
{
    const WholeNumber count = ReadTabCount(txtNoOfPages->text());
    // The count is read again because the text can change between the last check and the click.
    if (count.kind != WholeNumber::InRange)
        return;
    // A new job starts with no field marked done.
    g_sFieldDoneStatus.clear();
    NewAutoRepeatJob(int16_t(count.value));
    CloseAndShow(WizardStep::Hub);
}

// Going back closes the page, so the count typed is not kept.
void frmAutoRepWiz2::PreviousClicked() { CloseAndShow(WizardStep::Intro); }
