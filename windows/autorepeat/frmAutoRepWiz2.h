#pragma once

#include "autorepeat/AutoRepeatPage.h"

class QLineEdit;

// The count page: how many labels the run generates.
class frmAutoRepWiz2 : public AutoRepeatPage
{
    Q_OBJECT
public:
    frmAutoRepWiz2();

    QLineEdit *txtNoOfPages = nullptr;

protected:
    void NextClicked() override;
    void PreviousClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtNoOfPages_Change();
    void txtNoOfPages_LostFocus();
};
