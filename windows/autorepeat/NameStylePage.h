#pragma once

#include "autorepeat/AutoRepeatPage.h"

#include <array>

class QRadioButton;

// The style page: language and form of the month or day names.
class NameStylePage : public AutoRepeatPage
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmAutoRepWiz5b"};

    NameStylePage();

    // styleOptions[1] to [4]; element 0 is unused.
    std::array<QRadioButton *, 5> styleOptions {};

protected:
    void Activate() override;
    void NextClicked() override;
    void PreviousClicked() override;
};
