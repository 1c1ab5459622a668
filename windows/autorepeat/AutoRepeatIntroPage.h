#pragma once

#include "autorepeat/AutoRepeatPage.h"

// The intro page: what the wizard does.
class AutoRepeatIntroPage : public AutoRepeatPage
{
    Q_OBJECT
public:
    AutoRepeatIntroPage();

protected:
    void NextClicked() override;
};
