#pragma once

#include "core/SettingsEditor.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;

// "Application Settings": reads, writes, deletes and lists any setting, in the INI file
// or in the registry store. Opened alone by the command word SETTINGS.
class SettingsEditorDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmSettings"};

    explicit SettingsEditorDialog(QWidget *parent = nullptr);

    // Closing writes the editor's own state; the window closes whatever that gives.
    void done(int result) override;

private:
    SettingsEditorEntries entries() const;
    void showEntries(const SettingsEditorEntries &entries);
    void buttonClicked(int index);

    std::array<QLineEdit *, 4> m_texts {};
    std::array<QCheckBox *, 2> m_checks {};
    QListWidget *m_list = nullptr;
};

// Shows the settings editor modally; returns when it has closed.
bool ShowSettingsEditor();
