#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class QTimer;

// The worksheet chooser: lists the worksheets of g_oWorkbook; a click on one picks it into
// g_sSelectedSheet and closes, Cancel picks none. A workbook of one worksheet picks it by
// itself on the first tick of its timer.
class SheetChooser : public QDialog
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmSelectSheet"};

    explicit SheetChooser(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FillSheetList();
    void sheetClicked();
    void cancelClicked();
    void pickTimerFired();
    void Activate();

    QListWidget *m_list;
    QPushButton *m_cancel;
    QTimer *m_timer;
    int16_t m_iSheetCount = 0;
    bool m_bChosen = false;
    bool m_activated = false;
};

// Installs the window, over the main window, as the worksheet chooser of the open road.
void InstallSheetChooserWindow();
