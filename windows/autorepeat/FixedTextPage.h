#pragma once

#include "autorepeat/AutoRepeatPage.h"

class QLineEdit;

// The text page: one fixed text for every label of the run, within the field's limit. It
// hides when left with Previous, so that its text survives.
class FixedTextPage : public AutoRepeatPage
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmAutoRepWiz5d"};

    FixedTextPage();

    QLineEdit *fixedTextEdit = nullptr;

protected:
    void Activate() override;
    void NextClicked() override;
    void PreviousClicked() override;
};
