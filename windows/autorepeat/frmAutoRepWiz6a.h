#pragma once

#include "autorepeat/AutoRepeatPage.h"

#include <array>

class QCheckBox;

// The name page: the months or days to use, ticked; its Next repeats the ticked names in
// their order over the run.
class frmAutoRepWiz6a : public AutoRepeatPage
{
    Q_OBJECT
public:
    frmAutoRepWiz6a();

    // chkMonth(1) to chkMonth(12), chkDay(1) to chkDay(7); element 0 is unused.
    std::array<QCheckBox *, 13> chkMonth {};
    std::array<QCheckBox *, 8> chkDay {};
    QCheckBox *chkTagAll = nullptr;
    QCheckBox *chkUpperCase = nullptr;

protected:
    void Activate() override;
    void NextClicked() override;
    void PreviousClicked() override;

private:
    // The name boxes of the present mode, in index order.
    QList<QCheckBox *> nameBoxes(bool months) const;
    bool monthMode() const;
    void chkTagAll_Click(bool ticked);
    void chkUpperCase_Click(bool ticked);
};
