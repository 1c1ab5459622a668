#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class QTimer;

// The worksheet chooser: lists the worksheets of g_oWorkbook; a click on one picks it into
// g_sSelectedSheet and closes, Cancel picks none. A workbook of one worksheet picks it by
// itself on the first tick of its timer.
class frmSelectSheet : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelectSheet(QWidget *parent = nullptr);

    QListWidget *lstSheets() const { return m_list; }
    QPushButton *cmsCancel() const { return m_cancel; }
    QTimer *Timer1() const { return m_timer; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FillSheetList();
    void lstSheets_Click();
    void cmsCancel_Click();
    void Timer1_Timer();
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
