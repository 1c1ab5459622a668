#pragma once

#include "autorepeat/AutoRepeatPage.h"

// The intro page: what the wizard does.
class frmAutoRepWiz1 : public AutoRepeatPage
{
    Q_OBJECT
public:
    frmAutoRepWiz1();

protected:
    void NextClicked() override;
};
