#pragma once

#include <QDialog>

class QPushButton;

// One page of the printer set-up wizard: caption, window position and the four buttons
// Previous, Next, Finish and Cancel. A page is shown once and then destroyed; the wizard's
// controller shows the page its action asks for as a fresh window.
class PrinterWizardPage : public QDialog
{
    Q_OBJECT
public:
    enum class Action {
        Closed,    // the close box: the wizard ends without a question, its changes dropped
        Previous,
        Next,
        Finished,  // Finish answered Yes
        Cancelled, // Cancel answered Yes: the wizard's changes were dropped
        Left,      // the page could not work (no printer): the wizard ends
    };

    // The name page 1 to 5 is stored and found under.
    static QString ObjectName(int page) { return QStringLiteral("frmAutoPrtWiz%1").arg(page); }

    int Page() const { return m_page; }
    // Shows the page modally; its action once it has closed.
    Action Run();

protected:
    PrinterWizardPage(int page, const QString &caption, QWidget *parent);

    // The designed size of the page's own part above the buttons, in twips.
    void setBodyHeight(int twips);
    void leave(Action action);

    virtual void previousClicked() { leave(Action::Previous); }
    virtual void nextClicked() { leave(Action::Next); }
    virtual void finishClicked() {}
    void cancelClicked();

    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

    QPushButton *previousButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *finishButton = nullptr;
    QPushButton *cancelButton = nullptr;

private:
    int m_page;
    Action m_action = Action::Closed;
    bool m_left = false;
};

// The width of a page in twips; the pages' own controls stay inside it.
constexpr int PrinterWizardPageWidth = 7800;
