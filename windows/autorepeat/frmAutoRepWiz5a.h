#pragma once

#include "autorepeat/AutoRepeatPage.h"

class QComboBox;
class QLineEdit;

// The numbering page: consecutive numbers from a first number, with leading zeros and
// texts before and after. It hides after generating, so that a later run finds its inputs.
class frmAutoRepWiz5a : public AutoRepeatPage
{
    Q_OBJECT
public:
    frmAutoRepWiz5a();

    QLineEdit *txtFirstNumber = nullptr;
    QComboBox *cboNumberFormat = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;

protected:
    void Activate() override;
    void NextClicked() override;
    void PreviousClicked() override;

private:
    void FillNumberFormats();
};
