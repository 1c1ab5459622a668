/*
 * Gives every wizard page one frame: four navigation buttons under a body of chosen height, a
 * stored window position, and Run, which shows the page until leave records how it was left.
 * Cancel and Escape ask before leaving; the close box leaves without asking.
 */
#include "printing/WizardPage.h"

#include "printing/PrinterWizard.h"
#include "services/FormPosition.h"
#include "services/TwipsLayout.h"

#include <QKeyEvent>
#include <QPushButton>

WizardPage::WizardPage(int page, const QString &caption, QWidget *parent) : QDialog(parent), m_page(page)
{
    setObjectName(QStringLiteral("frmAutoPrtWiz%1").arg(page));
    // The tag is the page's key for its stored position.
    setProperty("tag", QStringLiteral("PrtWiz%1").arg(page));
    setWindowTitle(caption);
    setModal(true);
    // The page outlives its closing, so Run can still return m_action.
    setAttribute(Qt::WA_DeleteOnClose, false);

    const auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdCancel = button("cmdCancel", "&Cancel");
    cmdPrevious = button("cmdPrevious", "&Previous");
    cmdNext = button("cmdNext", "&Next");
    cmdFinish = button("cmdFinish", "&Finish");
    cmdNext->setDefault(true);
    connect(cmdPrevious, &QPushButton::clicked, this, [this] { previousClicked(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { nextClicked(); });
    connect(cmdFinish, &QPushButton::clicked, this, [this] { finishClicked(); });
    connect(cmdCancel, &QPushButton::clicked, this, &WizardPage::cancelClicked);
    setBodyHeight(3600);
}

void WizardPage::setBodyHeight(int twips)
{
    // Buttons sit 120 twips under the body, spaced 1215 apart from the right edge, and the window
    // ends 120 below them: a body of 3600 gives buttons at 3720 and a height of 4215.
    const int top = twips + 120;
    PlaceInTwips(cmdCancel, 120, top, 1095, 375);
    PlaceInTwips(cmdPrevious, WizardPageWidth - 3 * 1215, top, 1095, 375);
    PlaceInTwips(cmdNext, WizardPageWidth - 2 * 1215, top, 1095, 375);
    PlaceInTwips(cmdFinish, WizardPageWidth - 1215, top, 1095, 375);
    setFixedSize(TwipsRect(0, 0, WizardPageWidth, top + 495).size());
}

WizardPage::Action WizardPage::Run()
{
    // A page already left, even before it was shown, is not shown again; Run returns the action
    // recorded for it.
    if (!m_left) {
        LoadFormPosition(this);
        exec();
    }
    return m_action;
}

void WizardPage::leave(Action action)
{
    // The action and m_left are set before closing, so Run reads them once exec returns.
    m_action = action;
    m_left = true;
    if (isVisible()) {
        SaveFormPosition(this);
        QDialog::done(QDialog::Accepted);
    }
}

void WizardPage::cancelClicked()
{
    if (ConfirmWizardCancel(m_page))
        leave(Action::Cancelled);
}

void WizardPage::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button, question included.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WizardPage::reject()
{
    // The close box: no question, nothing reloaded.
    leave(Action::Closed);
}
