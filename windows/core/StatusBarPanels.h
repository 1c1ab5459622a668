#pragma once

#include <QStatusBar>
#include <array>

class QLabel;
class QTimer;

// The main window's status bar "StatusBar1": five text panels written by the program
// (objectName "Panel1" .. "Panel5"), then Caps Lock, Num Lock, time and date
// ("Panel6" .. "Panel9"), which keep themselves.
class StatusBarPanels : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int PanelCount = 9;
    static constexpr int TextPanelCount = 5;

    explicit StatusBarPanels(QWidget *parent = nullptr);
    ~StatusBarPanels() override;

    // Panels are counted from 1; other numbers are ignored.
    void setPanelText(int panel, const QString &text);

private:
    void updateClock();

    std::array<QLabel *, PanelCount> m_panels {};
    QTimer *m_clock = nullptr;
};

// The bar that UpdateStatusBar and RefreshStatusBar write; the main window installs its
// own. A bar that is destroyed uninstalls itself.
void InstallStatusBar(StatusBarPanels *bar);
void UninstallStatusBar();
StatusBarPanels *InstalledStatusBar();
