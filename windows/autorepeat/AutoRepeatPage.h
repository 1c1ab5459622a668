#pragma once

#include "core/CancelQuestion.h"
#include "core/ProgramState.h"

#include <QColor>
#include <QDialog>

class QLabel;
class QPushButton;

// One page of the AutoRepeat wizard: a modal window captioned "Auto Repeat Wizard ...",
// with Cancel, Previous, Next and Finish along its bottom. A page leaves by closing (it is
// made anew the next time) or by hiding (it keeps its controls as they are); either way the
// wizard shows the page named next.
class AutoRepeatPage : public QDialog
{
    Q_OBJECT
public:
    // name: the window's name; tag: the key of its window position; cancelQuestion: the
    // page's wording of the Cancel question.
    AutoRepeatPage(const QString &name, const QString &tag, const QString &cancelQuestion);

    QPushButton *cancelButton = nullptr;
    QPushButton *previousButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *finishButton = nullptr;

protected:
    // Runs each time the page is shown, after the page's load when it was just made.
    virtual void Activate() {}
    virtual void NextClicked() {}
    virtual void PreviousClicked() {}
    virtual void FinishClicked() {}

    // Each time the page is shown its first box (or option, or button of its own) takes the
    // focus, not Cancel.
    void showEvent(QShowEvent *event) override;
    // Escape and the close box ask the Cancel question, as Cancel does.
    void reject() override;

    // Leaving the page for the next one.
    void CloseAndShow(AutoRepeatStep next);
    void HideAndShow(AutoRepeatStep next);

    // A label named name with text, placed in twips.
    QLabel *AddLabel(const char *name, const QString &text, int left, int top, int width, int height);
    // The drawing of one tab with its three fields (Line1 to Line6, lblFieldA to lblFieldC),
    // its top left corner at left, top (twips).
    void AddExampleTab(int left, int top);
    // The bold heading lblAutoRepWiz1 at the top left.
    QLabel *AddHeading();
    // What the numbering, name and text pages share: "&Next Field" as Next, the heading and
    // the example tab at the top right.
    void MakeGeneratorPage();

private:
    void FocusFirstControl();
    void CancelClicked();
    QString m_cancelQuestion;
};

// Colours the text of a label or a tick box.
void SetTextColour(QWidget *widget, const QColor &colour);

// Colours as the pages use them.
namespace WizardColour {
inline const QColor Black {0, 0, 0};
inline const QColor Red {255, 0, 0};
inline const QColor Green {0, 192, 0};
inline const QColor Magenta {255, 0, 255};
}
