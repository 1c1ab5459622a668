#pragma once

#include "autorepeat/AutoRepeatPage.h"

#include <cstdint>

// The hub: one button per field in use, and Finish, which writes the run into the document.
// A field's button turns magenta once its field was generated; the marks last as long as
// the hub does.
class frmAutoRepWiz2a : public AutoRepeatPage
{
    Q_OBJECT
public:
    frmAutoRepWiz2a();

    QPushButton *cmdFieldA = nullptr;
    QPushButton *cmdFieldB = nullptr;
    QPushButton *cmdFieldC = nullptr;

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
