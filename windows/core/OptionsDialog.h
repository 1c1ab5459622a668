#pragma once

#include <QDialog>

class QCheckBox;

// The two user options ("Ask before delete", "Start with setup") and the reset of the
// printing set-up to its defaults.
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmOptionsPage"};

    explicit OptionsDialog(QWidget *parent = nullptr);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowOptions();
    void ApplyOptions();
    void okClicked();
    void resetClicked();

    QCheckBox *m_delete = nullptr;
    QCheckBox *m_setup = nullptr;
};

// Shows the options modally over the main window.
void ShowOptionsPage();
