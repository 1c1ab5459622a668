#pragma once

#include "printing/Margins.h"

#include <QDialog>
#include <array>

class QFrame;
class QLineEdit;

// "Fix Margins ...": the left and top margin in millimetres, typed or stepped with the
// arrows, with a preview of four sample labels that move with them.
class MarginSetupDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmFix3"};

    explicit MarginSetupDialog(QWidget *parent = nullptr);

protected:
    // The close box and Escape: nothing saved, nothing marked.
    void reject() override;

private:
    void LoadMargins();
    void SaveMargins();
    void SaveDefaultMargins();
    void LoadDefaultMargins();
    void placeFrames();
    // A number that is no margin is refused with its message; the box takes back the text
    // it had. True when the text stands.
    bool keepMargin(QLineEdit *box, const QString &text, QString &kept);
    void okClicked();
    void cancelClicked();
    void closeWindow(int result);

    QLineEdit *leftMarginEdit = nullptr;
    QLineEdit *topMarginEdit = nullptr;
    std::array<QFrame *, 5> previewFrames {}; // 1 to 4
    MarginPreview m_preview;
    QString m_keptLeft, m_keptTop;
};

// Shows the margin set-up modally over the parent.
void ShowMarginSetupWindow(QWidget *parent);
