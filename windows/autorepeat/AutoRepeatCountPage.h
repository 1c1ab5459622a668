/*
 * Declares the count page, whose line edit takes the number of tabs to generate and whose Next
 * hands that count to a new job before opening the hub.
 */
#pragma once

#include "autorepeat/AutoRepeatPage.h"

class QLineEdit;

// The count page: how many labels the run generates.
class AutoRepeatCountPage : public AutoRepeatPage
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmAutoRepWiz2"};

    AutoRepeatCountPage();

    QLineEdit *labelCountEdit = nullptr;

protected:
    void NextClicked() override;
    void PreviousClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void labelCountChanged();
    void labelCountLeft();
};
