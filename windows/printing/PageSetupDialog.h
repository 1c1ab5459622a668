#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QRadioButton;

// "Page Setup Wizard": the layout of the stationery and the number of fields per tab, with a
// picture of the stationery and a preview of one tab. Created afresh for every use; its load
// reloads the stored settings, so unsaved choices never survive a close.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmPageSetUp"};

    explicit PageSetupDialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    // Escape and the close box leave as Cancel does.
    void reject() override;

private:
    void activate();
    void InitPageSetup();
    void UpdatePreviewImage();
    void SelectFieldOption(int16_t noOfFields);
    void SavePageSetup();
    void layoutClicked(int16_t layout);
    void fieldOptionClicked(int16_t noOfFields);
    void okClicked();
    void printerWizardClicked();
    void closeWindow(int result);

    std::array<QRadioButton *, 6> m_layouts {};
    std::array<QRadioButton *, 3> m_fieldOptions {};
    std::array<QLineEdit *, 3> m_previewFields {};
    QLabel *m_picture = nullptr;
};

// Shows the page set-up modally over the parent.
void ShowPageSetup(QWidget *parent);
