#pragma once

#include "autorepeat/AutoRepeatPage.h"

// The intro page: what the wizard does.
class AutoRepeatIntroPage : public AutoRepeatPage
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmAutoRepWiz1"};

    AutoRepeatIntroPage();

protected:
    void NextClicked() override;
};
