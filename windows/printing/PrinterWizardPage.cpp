/*
 * Base of the wizard pages: it builds the four buttons, lays them out in twips below the page's
 * body, shows the page modally and records how it was left. Every exit (a button, Escape or the
 * close box) goes through leave, which stores the action and closes the dialog only while it is
 * shown. A page that leaves while still being built is therefore never shown.
 */
#include "printing/PrinterWizardPage.h"

#include "printing/PrinterWizard.h"
#include "services/FormPosition.h"
#include "services/TwipsLayout.h"

#include <QKeyEvent>
#include <QPushButton>

PrinterWizardPage::PrinterWizardPage(int page, const QString &caption, QWidget *parent) : QDialog(parent), m_page(page)
{
    setObjectName(ObjectName(page));
    setProperty("tag", QStringLiteral("PrtWiz%1").arg(page));
    setWindowTitle(caption);
    setModal(true);
    // Closing must not delete the page, because its action is read after exec returns.
    setAttribute(Qt::WA_DeleteOnClose, false);

    const auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        // Enter then presses only Next, the default, and not whichever button has focus.
        b->setAutoDefault(false);
        return b;
    };
    cancelButton = button("cmdCancel", "&Cancel");
    previousButton = button("cmdPrevious", "&Previous");
    nextButton = button("cmdNext", "&Next");
    finishButton = button("cmdFinish", "&Finish");
    nextButton->setDefault(true);
    connect(previousButton, &QPushButton::clicked, this, [this] { previousClicked(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { nextClicked(); });
    connect(finishButton, &QPushButton::clicked, this, [this] { finishClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, &PrinterWizardPage::cancelClicked);
    setBodyHeight(3600);
}

void PrinterWizardPage::setBodyHeight(int twips)
{
    // The buttons sit 120 twips below the body: with the default 3600 they are at 3720 and the
    // page is 4215 high. Finish is at 7800−1215=6585, Next at 5370 and Previous at 4155.
    const int top = twips + 120;
    PlaceTwips(cancelButton, 120, top, 1095, 375);
    PlaceTwips(previousButton, PrinterWizardPageWidth - 3 * 1215, top, 1095, 375);
    PlaceTwips(nextButton, PrinterWizardPageWidth - 2 * 1215, top, 1095, 375);
    PlaceTwips(finishButton, PrinterWizardPageWidth - 1215, top, 1095, 375);
    setFixedSize(TwipsRect(0, 0, PrinterWizardPageWidth, top + 495).size());
}

PrinterWizardPage::Action PrinterWizardPage::Run()
{
    // Already left while being built (e.g. no printer), so exec is skipped and that action is
    // returned.
    if (!m_left) {
        LoadFormPosition(this);
        exec();
    }
    return m_action;
}

void PrinterWizardPage::leave(Action action)
{
    m_action = action;
    m_left = true;
    // Before the page is shown, leave only records; the position is saved and the dialog closed
    // only while visible.
    if (isVisible()) {
        SaveFormPosition(this);
        // Always Accepted: the outcome travels in m_action, not in the dialog's result.
        QDialog::done(QDialog::Accepted);
    }
}

void PrinterWizardPage::cancelClicked()
{
    // Only a confirmed cancel leaves; otherwise the page stays open.
    if (ConfirmWizardCancel(m_page))
        leave(Action::Cancelled);
}

void PrinterWizardPage::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button, question included.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Escape never gets here because keyPressEvent turns it into Cancel, so this is the close box.
void PrinterWizardPage::reject()
{
    // The close box asks nothing, but keeps none of the pages' choices either: they would lay
    // the document's labels out on another sheet's grid.
    DropWizardChanges();
    leave(Action::Closed);
}
