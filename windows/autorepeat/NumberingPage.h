#pragma once

#include "autorepeat/AutoRepeatPage.h"

class QComboBox;
class QLineEdit;

// The numbering page: consecutive numbers from a first number, with leading zeros and
// texts before and after. It hides after generating, so that a later run finds its inputs.
class NumberingPage : public AutoRepeatPage
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmAutoRepWiz5a"};

    NumberingPage();

    QLineEdit *firstNumberEdit = nullptr;
    QComboBox *numberFormatList = nullptr;
    QLineEdit *textBeforeNumber = nullptr;
    QLineEdit *textAfterNumber = nullptr;

protected:
    void Activate() override;
    void NextClicked() override;
    void PreviousClicked() override;

private:
    void FillNumberFormats();
};
