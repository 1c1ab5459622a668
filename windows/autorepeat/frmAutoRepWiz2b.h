#pragma once

#include "autorepeat/AutoRepeatPage.h"

class QRadioButton;

// The type page: the kind of sequence for the field being set up.
class frmAutoRepWiz2b : public AutoRepeatPage
{
    Q_OBJECT
public:
    frmAutoRepWiz2b();

    QRadioButton *optText = nullptr;
    QRadioButton *optNum = nullptr;
    QRadioButton *optMth = nullptr;
    QRadioButton *optDay = nullptr;

protected:
    void Activate() override;
    void NextClicked() override;
    void PreviousClicked() override;
};
