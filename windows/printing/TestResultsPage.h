#pragma once

#include "printing/PrinterWizardPage.h"

#include <array>

class QLabel;

// Page 5 of the printer set-up wizard: the test page's faults with their fixes, a second
// test print with all three fields, and Finish, the one place the wizard's choices are
// stored.
class TestResultsPage : public PrinterWizardPage
{
    Q_OBJECT
public:
    explicit TestResultsPage(QWidget *parent = nullptr);

    // The mark pictures Image1 to Image4 show the marks of the test page's rows.
    void ShowMarks();

private:
    void finishClicked() override;

    std::array<QLabel *, 5> m_images {}; // Image1 to Image4; 0 not used
};
