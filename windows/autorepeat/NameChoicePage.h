#pragma once

#include "autorepeat/AutoRepeatPage.h"

#include <array>

class QCheckBox;

// The name page: the months or days to use, ticked; its Next repeats the ticked names in
// their order over the run.
class NameChoicePage : public AutoRepeatPage
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmAutoRepWiz6a"};

    NameChoicePage();

    // monthBoxes[1] to [12], dayBoxes[1] to [7]; element 0 is unused.
    std::array<QCheckBox *, 13> monthBoxes {};
    std::array<QCheckBox *, 8> dayBoxes {};
    QCheckBox *tickAllBox = nullptr;
    QCheckBox *upperCaseBox = nullptr;

protected:
    void Activate() override;
    void NextClicked() override;
    void PreviousClicked() override;

private:
    // The name boxes of the present mode, in index order.
    QList<QCheckBox *> nameBoxes(bool months) const;
    bool monthMode() const;
    void tickAllClicked(bool ticked);
    void upperCaseClicked(bool ticked);
};
