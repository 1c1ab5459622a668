#pragma once

#include "autorepeat/AutoRepeatPage.h"

class QRadioButton;

// The type page: the kind of sequence for the field being set up.
class SequenceTypePage : public AutoRepeatPage
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmAutoRepWiz2b"};

    SequenceTypePage();

    QRadioButton *textOption = nullptr;
    QRadioButton *numberOption = nullptr;
    QRadioButton *monthOption = nullptr;
    QRadioButton *dayOption = nullptr;

protected:
    void Activate() override;
    void NextClicked() override;
    void PreviousClicked() override;
};
