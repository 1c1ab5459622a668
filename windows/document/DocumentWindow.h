#pragma once

#include "document/LabelBoxes.h"

#include <QKeySequence>
#include <QList>
#include <QMdiSubWindow>
#include <QRectF>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

// The document window: one page of the label document as a grid of text boxes placed
// like the labels on the sheet. It is never redrawn in place: every change closes it
// (the boxes are copied back into the document) and loads it again.
class DocumentWindow : public QMdiSubWindow, public LabelBoxes
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmGrid2a4"};

    explicit DocumentWindow(QWidget *parent = nullptr);
    ~DocumentWindow() override;

    bool isLoaded() const { return m_loaded; }

    // The window's load: position, fonts, layout, the boxes of the current page, status bar.
    void Load();
    // Copies the boxes back into the document and empties the page; the window stays on
    // screen (closing it does this first).
    void Unload();
    // Runs when the window is shown or brought back by the user.
    void Activate();
    // Gives the focus to the box of the focused label when it is on this page, else to the
    // first box of the page.
    void FocusCurrentLabel();

    // Creates, places and fills the boxes of the current page.
    void SetLablesOnGrid();
    // Texts of document label p_iArrayCounter into the boxes of index p_iLabelCounter.
    void PopulateLabels(int16_t &p_iFields, bool &p_bLoadState, int32_t &p_iLabelCounter, int32_t &p_iArrayCounter);

    // LabelBoxes
    QList<int> labelBoxIndexes() const override;
    std::optional<QString> boxText(int field, int index) const override;

    // Box TextA<field>(index), field 1 to 3, index 0 the template; nullptr when absent.
    QLineEdit *box(int field, int index) const;

    // Key combinations of the main window's commands: the boxes leave them to the commands
    // (a text box claims some of them, Shift+Ins and Shift+Del, for itself).
    static void SetCommandShortcuts(const QList<QKeySequence> &shortcuts);
    static bool IsCommandShortcut(const QKeySequence &keys);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class LabelBox;
    friend class LabelBox;

    void SetFieldLayout();
    void LoadLabel(int16_t &c, int16_t &r, int32_t &k, int32_t &labelNo);
    LabelBox *createBox(int field, int index);
    void placeBox(LabelBox *box) const;
    void removePageBoxes();
    void dropSpareBoxes();
    void arrangeControls();
    void fitDocumentArea();
    void boxTextChanged(LabelBox *box);
    // Whether a box takes a change of its text, and what of it (text and caret may change).
    bool keepEdit(const LabelBox *box, QString &text, int &caret) const;
    void boxFocused(const LabelBox *box, bool byUser);
    void scrollBarChanged(int value);

    QWidget *m_client = nullptr;
    QLabel *messageLabel = nullptr;
    QFrame *pageArea = nullptr;
    QScrollBar *scrollBar = nullptr;
    // Per field A, B, C: element 0 is the hidden template, 1 to L the boxes of the page.
    std::array<QList<LabelBox *>, 3> m_boxes;
    // The boxes of the page last closed, kept for the next page of the same grid: making
    // and destroying them is most of a page change.
    std::array<QList<LabelBox *>, 3> m_spareBoxes;
    int m_grid = 0;      // fields, rows and columns of the page's boxes
    int m_spareGrid = 0; // fields, rows and columns the spare boxes were made for
    int16_t m_iScrollPos = 0;
    double m_pageAreaHeight = 0; // the page area's height in twips
    int m_frameHeight = 0;       // title bar and frame of the window when not maximized, pixels
    bool m_loaded = false;
    bool m_filling = false; // the boxes take the stored texts
};
