#pragma once

#include "printing/WizardPage.h"

#include <array>

class QLabel;

// Page 5 of the printer set-up wizard: the test page's faults with their fixes, a second
// test print with all three fields, and Finish, the one place the wizard's choices are
// stored.
class frmAutoPrtWiz5 : public WizardPage
{
    Q_OBJECT
public:
    explicit frmAutoPrtWiz5(QWidget *parent = nullptr);
    ~frmAutoPrtWiz5() override;

    // The page the wizard shows next: the one made (hidden) by a mark set while no page 5
    // was open, or a new one. The caller owns it.
    static frmAutoPrtWiz5 *Take(QWidget *parent);

    // The mark pictures Image1 to Image4.
    enum class Mark { Tick, Cross };
    void SetMark(int image, Mark mark);

private:
    void finishClicked() override;

    std::array<QLabel *, 5> m_images {}; // Image1 to Image4; 0 not used
};

// Marks a row of the wizard's test page. With no page 5 open, the page is made without
// being shown and keeps the mark until the wizard next reaches it in this run.
void MarkWizardTestPage(int image, frmAutoPrtWiz5::Mark mark);
