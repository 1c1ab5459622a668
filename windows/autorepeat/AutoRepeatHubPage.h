#pragma once

#include "autorepeat/AutoRepeatPage.h"

#include <cstdint>

// The hub: one button per field in use, and Finish, which writes the run into the document.
// A field's button turns magenta once its field was generated; the marks last as long as
// the hub does.
class AutoRepeatHubPage : public AutoRepeatPage
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmAutoRepWiz2a"};

    AutoRepeatHubPage();

    QPushButton *fieldAButton = nullptr;
    QPushButton *fieldBButton = nullptr;
    QPushButton *fieldCButton = nullptr;

    void EnableFieldButtons();
    // The buttons of the fields done turn magenta.
    void ShowFieldMarks();

protected:
    void Activate() override;
    void NextClicked() override;
    void PreviousClicked() override;
    void FinishClicked() override;

private:
    void fieldClicked(int16_t fieldNo);
};
