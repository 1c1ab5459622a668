#pragma once

#include <QDialog>

// The program's name and version, and the system information button.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmAbout"};

    explicit AboutBox(QWidget *parent = nullptr);

    void done(int result) override;
};

// Shows the about box modally over the main window.
void ShowAboutBox();
