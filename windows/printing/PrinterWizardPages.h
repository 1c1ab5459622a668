#pragma once

#include "printing/PrinterWizardPage.h"

#include <array>

class QComboBox;
class QLabel;
class QRadioButton;

// Page 1: the welcome text; its load reloads the global settings, so that going back to it
// drops every change of the later pages.
class PrinterWelcomePage : public PrinterWizardPage
{
    Q_OBJECT
public:
    explicit PrinterWelcomePage(QWidget *parent = nullptr);
};

// Page 2: the printer.
class PrinterChoicePage : public PrinterWizardPage
{
    Q_OBJECT
public:
    // The start-up's wizard ends the program when no printer can be reached; any other
    // leaves the wizard and the program goes on.
    explicit PrinterChoicePage(QWidget *parent = nullptr);

private:
    void TestPrinters();
    void previousClicked() override;
    void nextClicked() override;

    QComboBox *printerList = nullptr;
};

// Page 3: the stationery.
class StationeryChoicePage : public PrinterWizardPage
{
    Q_OBJECT
public:
    explicit StationeryChoicePage(QWidget *parent = nullptr);

private:
    void SelectStationery(const QString &stationeryType);

    std::array<QRadioButton *, 3> stationeryOptions {};
};

// Page 4: the label type and the first test print.
class LabelTypeChoicePage : public PrinterWizardPage
{
    Q_OBJECT
public:
    explicit LabelTypeChoicePage(QWidget *parent = nullptr);
    void SetOptType();

private:
    void SetupStationeryPage();
    void select(int button);

    QLabel *stationeryLabel = nullptr;
    std::array<QRadioButton *, 4> labelTypeOptions {};
    std::array<QLabel *, 4> labelTypePictures {};
};

// The wizard's pictures that belong to its windows, drawn: a sheet of rows × columns of
// labels, width × height pixels.
QPixmap DrawStationery(int width, int height, int rows, int cols);
// The picture of the test print buttons.
QIcon TestPrintIcon();
