#pragma once

#include <QDialog>
#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

// The font page serves as the AutoRepeat wizard's last page (Next and Previous lead back to
// the hub) and as the toolbar's font dialog (Finish and Cancel only).
enum class FontPageMode { Wizard, Dialog };
// How the page was left: Cancel (or its close box), Next, Previous or Finish.
enum class FontPageResult { Cancelled, Next, Previous, Finished };

// The font, size, bold, italic, underline and horizontal alignment of each field in use,
// with a preview of each field. Made anew at every opening from the stored "Font Settings";
// Next and Finish store the choices, Cancel and Previous store nothing.
class FontPage : public QDialog
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmAutoRepWiz7"};

    explicit FontPage(FontPageMode mode, QWidget *parent = nullptr);

    FontPageResult Result() const { return m_result; }

    // Per field (0 A, 1 B, 2 C).
    std::array<QComboBox *, 3> fontLists {};
    std::array<QComboBox *, 3> sizeLists {};
    std::array<QToolBar *, 3> styleToolbars {}; // buttons 1 and 2 hold the lists; 3 Bold, 4 Italics, 5 Under Line
    std::array<QToolBar *, 3> horizontalToolbars {}; // Left, Centre, Right
    std::array<QToolBar *, 3> verticalToolbars {}; // Top, Middle, Bottom
    std::array<QGroupBox *, 3> fieldFrames {};
    std::array<QGroupBox *, 3> horizontalFrames {};
    std::array<QGroupBox *, 3> verticalFrames {};
    std::array<QLabel *, 3> fieldLabels {};   // Label1 to Label3
    std::array<QLineEdit *, 3> previewBoxes {}; // Text1 to Text3, the preview
    QLabel *noteLabel = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *previousButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *finishButton = nullptr;

protected:
    // Escape and the close box ask the Cancel question, as Cancel does.
    void reject() override;

private:
    void buildFieldControls(int field);
    void Load();
    void LayoutPreview();
    void FillFontType();
    void FillFontSize();
    void SetPreviewAlignment();
    void EnableFieldToolbars();
    void SetFieldFrameColours();
    void PressStoredButtons(int field);
    void fontChosen(int field);
    void sizeChosen(int field);
    void styleClicked(int field, int button);
    void horizontalClicked(int field, int button);
    void verticalClicked(int field, int button);
    void SaveChoices();
    void leave(FontPageResult result);
    void CancelClicked();

    FontPageResult m_result = FontPageResult::Cancelled;
};

// Shows the font page modally in the given mode; answers how it was left.
FontPageResult ShowFontPageModal(FontPageMode mode);

// The toolbar's "Font Setup": the font page with Finish as its only way forward.
void ShowFontPageFinishOnly();
