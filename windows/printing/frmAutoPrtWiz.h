#pragma once

#include "printing/WizardPage.h"

#include <array>

class QComboBox;
class QLabel;
class QRadioButton;

// Page 1: the welcome text; its load reloads the global settings, so that going back to it
// drops every change of the later pages.
class frmAutoPrtWiz1 : public WizardPage
{
    Q_OBJECT
public:
    explicit frmAutoPrtWiz1(QWidget *parent = nullptr);
};

// Page 2: the printer.
class frmAutoPrtWiz2 : public WizardPage
{
    Q_OBJECT
public:
    // The start-up's wizard ends the program when no printer can be reached; any other
    // leaves the wizard and the program goes on.
    explicit frmAutoPrtWiz2(QWidget *parent = nullptr);

private:
    void TestPrinters();
    void previousClicked() override;
    void nextClicked() override;

    QComboBox *cboPrinters = nullptr;
};

// Page 3: the stationery.
class frmAutoPrtWiz3 : public WizardPage
{
    Q_OBJECT
public:
    explicit frmAutoPrtWiz3(QWidget *parent = nullptr);

private:
    void SelectStationery(const QString &stationeryType);

    std::array<QRadioButton *, 3> optStationery {};
};

// Page 4: the label type and the first test print.
class frmAutoPrtWiz4 : public WizardPage
{
    Q_OBJECT
public:
    explicit frmAutoPrtWiz4(QWidget *parent = nullptr);
    void SetOptType();

private:
    void SetupStationeryPage();
    void select(int button);

    QLabel *lblStationary = nullptr;
    std::array<QRadioButton *, 4> OptType {};
    std::array<QLabel *, 4> Image {};
};

// The wizard's pictures that belong to its windows, drawn: a sheet of rows × columns of
// labels, width × height pixels.
QPixmap DrawStationery(int width, int height, int rows, int cols);
// The picture of the test print buttons.
QIcon TestPrintIcon();
