#pragma once

#include <QDialog>

// A troubleshooting dialog of the wizard's test page: it keeps its window position and each
// activation refreshes the status bar.
class TroubleshootingDialog : public QDialog
{
    Q_OBJECT
protected:
    // The size in twips is fixed before the stored position is read, so that a dialog with
    // no stored position opens centred on the screen.
    TroubleshootingDialog(QLatin1StringView name, const char *caption, const char *tag, int widthTwips, int heightTwips,
                          QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
};

// "Nothing Printed ...": advice on a test page that did not print; OK ticks its row.
class NothingPrintedDialog : public TroubleshootingDialog
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmFix1"};

    explicit NothingPrintedDialog(QWidget *parent = nullptr);
};

// "Fixed Orientation ...": a test page printed across the labels; OK ticks its row, Cancel
// crosses it.
class FixedOrientationDialog : public TroubleshootingDialog
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmFix2"};

    explicit FixedOrientationDialog(QWidget *parent = nullptr);
};
