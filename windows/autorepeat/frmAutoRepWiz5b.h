#pragma once

#include "autorepeat/AutoRepeatPage.h"

#include <array>

class QRadioButton;

// The style page: language and form of the month or day names.
class frmAutoRepWiz5b : public AutoRepeatPage
{
    Q_OBJECT
public:
    frmAutoRepWiz5b();

    // OptDayMon(1) to OptDayMon(4); element 0 is unused.
    std::array<QRadioButton *, 5> OptDayMon {};

protected:
    void Activate() override;
    void NextClicked() override;
    void PreviousClicked() override;
};
