#include "document/DocumentWindow.h"

#include "core/Alignment.h"
#include "core/DocumentView.h"
#include "core/FieldLimits.h"
#include "core/FieldStyle.h"
#include "core/GlobalSettings.h"
#include "core/StatusBar.h"
#include "document/LabelDocument.h"
#include "document/LabelPage.h"
#include "document/LayoutFitting.h"
#include "document/PageOperations.h"
#include "document/SheetLayout.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "printing/FieldFontWidgets.h"
#include "services/FormPosition.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QValidator>
#include <cmath>
#include <functional>

namespace {

constexpr double DesignClientWidth = 11115;
constexpr double DesignClientHeight = 7320;
// One step of the scroll bar moves the boxes by a millimetre.
constexpr double ScrollStep = Twips::PerMillimetre;
// Every page is placed and stored under the window's first tag, not under its page number.
const QString PositionKey = DocumentWindow::kObjectName;

QList<QKeySequence> g_commandShortcuts;

// Shows a box every change of its text before the box takes it: typing, pasting, dropping,
// an input method's text, undo and redo alike. False refuses the change.
class EditCheck : public QValidator
{
public:
    using Check = std::function<bool(QString &text, int &caret)>;
    EditCheck(QObject *parent, Check check) : QValidator(parent), m_check(std::move(check)) {}
    State validate(QString &text, int &caret) const override { return m_check(text, caret) ? Acceptable : Invalid; }

private:
    Check m_check;
};

QRect toPixels(const QRectF &twips)
{
    return QRect(Twips::ToPixelsX(twips.left()), Twips::ToPixelsY(twips.top()), Twips::ToPixelsX(twips.width()),
                 Twips::ToPixelsY(twips.height()));
}

} // namespace

// A label box: one field of one label of the page. Element 0 of each field is the template.
class DocumentWindow::LabelBox : public QLineEdit
{
public:
    LabelBox(DocumentWindow *owner, int field, int index, QWidget *parent)
        : QLineEdit(parent), m_owner(owner), m_field(field), m_index(index)
    {
        setObjectName(QStringLiteral("TextA%1(%2)").arg(field).arg(index));
        connect(this, &QLineEdit::textChanged, this, [this] { m_owner->boxTextChanged(this); });
        setValidator(new EditCheck(this, [this](QString &text, int &caret) {
            return m_owner->keepEdit(this, text, caret);
        }));
    }

    DocumentWindow *const m_owner;
    const int m_field; // 1 A, 2 B, 3 C
    const int m_index;
    QRectF m_twips;    // place and size in the page area, before scrolling
    QString m_accepted; // the text the box took last

protected:
    bool event(QEvent *e) override
    {
        // The text box would keep the commands' keys (Shift+Ins pastes, Shift+Del cuts).
        if (e->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(e);
            if (IsCommandShortcut(QKeySequence(key->keyCombination()))) {
                e->ignore();
                return true;
            }
        }
        return QLineEdit::event(e);
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        // Alt with a letter belongs to the menus: one that no menu takes types nothing.
        // (AltGr is not Alt here; on Windows it arrives as Ctrl+Alt and types.)
        const Qt::KeyboardModifiers held = e->modifiers();
        if (held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier) && !e->text().isEmpty()
            && e->text().front().isPrint()) {
            e->ignore();
            return;
        }
        // A key in the box chooses its label, also in a box that had the focus already.
        m_owner->boxFocused(this, true);
        // A typed key counts as a change even when it leaves the text as it was.
        if (!e->text().isEmpty())
            NoteLabelBoxEdited();
        QLineEdit::keyPressEvent(e);
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        // A click chooses the label: the box the program gave the focus gets no focus event.
        m_owner->boxFocused(this, true);
        QLineEdit::mousePressEvent(e);
    }

    void focusInEvent(QFocusEvent *e) override
    {
        const Qt::FocusReason reason = e->reason();
        m_owner->boxFocused(this, reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
                                      || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason);
        QLineEdit::focusInEvent(e);
    }
};

DocumentWindow::DocumentWindow(QWidget *parent) : QMdiSubWindow(parent)
{
    setObjectName(kObjectName);
    setWindowTitle(QStringLiteral("Untitled"));

    m_client = new QWidget;
    messageLabel = new QLabel(
        QStringLiteral("Please note that lables similar to those that appear on the screen will be printed !"),
        m_client);
    messageLabel->setObjectName(QStringLiteral("lblMsg"));
    QFont noteFont = messageLabel->font();
    noteFont.setBold(true);
    messageLabel->setFont(noteFont);

    pageArea = new QFrame(m_client);
    pageArea->setObjectName(QStringLiteral("Frame1"));
    pageArea->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The page area in the grey of a label sheet's backing, so that the white boxes read as labels.
    QPalette sheet = pageArea->palette();
    sheet.setColor(QPalette::Window, QColor(0xd4, 0xd0, 0xc8));
    pageArea->setPalette(sheet);
    pageArea->setAutoFillBackground(true);

    scrollBar = new QScrollBar(Qt::Vertical, m_client);
    scrollBar->setObjectName(QStringLiteral("FlatScrollBar1"));
    scrollBar->setRange(0, 0);
    connect(scrollBar, &QScrollBar::valueChanged, this, &DocumentWindow::scrollBarChanged);

    for (int field = 1; field <= 3; ++field) {
        auto *templateBox = new LabelBox(this, field, 0, pageArea);
        templateBox->setVisible(false);
        m_boxes[field - 1].append(templateBox);
    }

    setWidget(m_client);

    // The window's own menu closes it with Ctrl+W on this desktop, a key of the commands.
    if (QMenu *menu = systemMenu()) {
        for (QAction *action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            keys.removeIf([](const QKeySequence &k) { return IsCommandShortcut(k); });
            action->setShortcuts(keys);
        }
    }
}

DocumentWindow::~DocumentWindow()
{
    if (g_documentWindow == this)
        g_documentWindow = nullptr;
}

void DocumentWindow::SetCommandShortcuts(const QList<QKeySequence> &shortcuts) { g_commandShortcuts = shortcuts; }

bool DocumentWindow::IsCommandShortcut(const QKeySequence &keys)
{
    for (const QKeySequence &shortcut : g_commandShortcuts)
        if (!shortcut.isEmpty() && shortcut.matches(keys) == QKeySequence::ExactMatch)
            return true;
    return false;
}

void DocumentWindow::Load()
{
    m_loaded = true;
    setObjectName(kObjectName);
    setWindowTitle(QStringLiteral("Untitled"));
    // A maximized window stays so from page to page: the document area places it.
    const bool maximized = isMaximized();
    m_client->show();
    m_iScrollPos = 0;
    {
        const QSignalBlocker quiet(scrollBar);
        scrollBar->setValue(0);
    }

    if (!maximized) {
        // Each load starts at the design size of the client area.
        const QMargins frame = contentsMargins();
        resize(Twips::ToPixelsX(DesignClientWidth) + frame.left() + frame.right(),
               Twips::ToPixelsY(DesignClientHeight) + frame.top() + frame.bottom());
        if (QMdiArea *area = mdiArea()) {
            const QSize room = area->viewport()->size();
            LoadFormPosition(this, PositionKey, QSize(int(Twips::FromPixelsX(room.width())),
                                                      int(Twips::FromPixelsY(room.height()))));
            // As high as the area it stands in, so that its bottom and the scroll bar's arrow show.
            resize(width(), room.height());
        } else {
            LoadFormPosition(this, PositionKey, Twips::ScreenSize());
        }
    }
    ApplyFieldFonts(box(1, 0), box(2, 0), box(3, 0));
    SetGridLayout();
    // Boxes of another grid would stand in the wrong order for the Tab key.
    m_grid = (g_iNoOfFields * 100 + g_iNoOfRows) * 100 + g_iNoOfCols;
    if (m_spareGrid != m_grid)
        dropSpareBoxes();
    SetFieldLayout();
    // Limits of another number of fields would cut or empty the stored texts of a field in use.
    SetFieldLimits(g_iNoOfFields);
    SetLablesOnGrid();
    // A spare box this page did not take would stay on screen and take typing that no
    // label keeps.
    dropSpareBoxes();
    if (!maximized)
        fitDocumentArea();
    RefreshStatusBar();

    g_documentWindow = this;
    setObjectName(QString::number(g_iCurrentPage));
    g_bGridLoaded = true;
}

void DocumentWindow::Activate()
{
    RefreshStatusBar();
    // Emptied first: a maximized window adds its own caption to the main window's.
    setWindowTitle(QString());
    SetMainCaption(CaptionOfDocument());
}

void DocumentWindow::FocusCurrentLabel()
{
    if (QLineEdit *b = box(1, FocusedBoxIndex()))
        b->setFocus(Qt::OtherFocusReason);
}

void DocumentWindow::SetFieldLayout()
{
    // Placing the templates changes no label.
    const bool dirty = g_bDirty;
    for (int field = 1; field <= 3; ++field) {
        LabelBox *t = m_boxes[field - 1][0];
        if (const std::optional<QRectF> place = FieldTemplateTwips(field, g_iNoOfFields)) {
            t->m_twips = *place;
            t->setAlignment(AlignmentOf(g_aiHorizontalAlignment[field - 1]));
        }
        t->setGeometry(toPixels(t->m_twips));
    }
    g_bDirty = dirty;
}

void DocumentWindow::SetLablesOnGrid()
{
    int32_t k = 0;
    for (int16_t r = 1; r <= g_iNoOfRows; ++r) {
        for (int16_t c = 1; c <= g_iNoOfCols; ++c) {
            ++k;
            int32_t labelNo = LabelNoOfBox(k);
            LoadLabel(c, r, k, labelNo);
        }
    }
    scrollBar->setRange(0, qMax(0, int(std::ceil(PageHeightTwips() / ScrollStep))));
    scrollBar->setSingleStep(1);
    scrollBar->setPageStep(10);
}

void DocumentWindow::LoadLabel(int16_t &c, int16_t &r, int32_t &k, int32_t &labelNo)
{
    if (g_iNoOfFields < 1 || g_iNoOfFields > 3)
        return;
    for (int field = 1; field <= g_iNoOfFields; ++field) {
        LabelBox *b = createBox(field, k);
        b->m_twips.moveTopLeft(LabelBoxTopLeft(field, c, r));
        placeBox(b);
        b->setVisible(true);
    }
    PopulateLabels(g_iNoOfFields, g_bLoadState, k, labelNo);
}

DocumentWindow::LabelBox *DocumentWindow::createBox(int field, int index)
{
    QList<LabelBox *> &boxes = m_boxes[field - 1];
    const LabelBox *templateBox = boxes[0];
    QList<LabelBox *> &spares = m_spareBoxes[field - 1];
    LabelBox *b = index < spares.size() ? std::exchange(spares[index], nullptr) : nullptr;
    if (b) {
        // Empty, and with no undo of the last page's typing.
        const QScopedValueRollback filling(m_filling, true);
        b->setText(QString());
        b->m_accepted.clear();
    } else {
        b = new LabelBox(this, field, index, pageArea);
    }
    b->setFont(templateBox->font());
    b->setAlignment(templateBox->alignment());
    b->m_twips.setSize(templateBox->m_twips.size());
    // The boxes of a page are made in index order, so the list index is the box index.
    boxes.resize(qMax<qsizetype>(boxes.size(), index + 1));
    delete boxes[index];
    boxes[index] = b;
    return b;
}

void DocumentWindow::placeBox(LabelBox *box) const
{
    box->setGeometry(toPixels(box->m_twips.translated(0, -m_iScrollPos * ScrollStep)));
}

void DocumentWindow::PopulateLabels(int16_t &p_iFields, bool & /*p_bLoadState*/, int32_t &p_iLabelCounter,
                                int32_t &p_iArrayCounter)
{
    // Showing the stored texts is no edit: they are shown whole and the document stays as it was.
    const QScopedValueRollback filling(m_filling, true);
    const TextArray *fields[] = {&g_asFieldA, &g_asFieldB, &g_asFieldC};
    if (p_iFields < 1 || p_iFields > 3)
        return;
    for (int field = 1; field <= p_iFields; ++field) {
        try {
            const QString &text = (*fields[field - 1])[p_iArrayCounter];
            if (QLineEdit *b = box(field, p_iLabelCounter)) {
                b->setText(text);
                // A text longer than its box shows its start.
                b->setCursorPosition(0);
            }
        } catch (const RuntimeError &e) {
            // A label beyond the document leaves its box empty.
            if (e.number != ErrorNumber::SubscriptOutOfRange)
                MsgBox(e.description + u'\n' + QStringLiteral("Called form Sub: PopulateLabels"), Msg::Critical,
                       g_sAppName);
        }
    }
}

void DocumentWindow::boxTextChanged(LabelBox *box)
{
    box->m_accepted = box->text();
    if (!m_filling)
        NoteLabelBoxEdited();
}

bool DocumentWindow::keepEdit(const LabelBox *box, QString &text, int &caret) const
{
    // The stored texts are shown whole, and an undo brings back a text the box held (only an
    // undo leaves a redo behind it).
    if (m_filling || box->m_index == 0 || text == box->m_accepted || box->isRedoAvailable())
        return true;
    const std::optional<BoxEdit> kept = KeptAfterEdit(box->m_field, box->m_accepted, text, caret);
    if (!kept)
        return true;
    // Refused: the box puts back its text, caret, selection and undo steps itself.
    if (kept->text == box->m_accepted)
        return false;
    text = kept->text;
    caret = kept->caret;
    return true;
}

void DocumentWindow::boxFocused(const LabelBox *box, bool byUser)
{
    if (box->m_index != 0)
        LabelBoxFocused(box->m_index, byUser);
}

void DocumentWindow::scrollBarChanged(int value)
{
    if (value == m_iScrollPos)
        return;
    // The boxes follow the bar's value, a millimetre a step, also for a page step.
    m_iScrollPos = int16_t(value);
    for (const QList<LabelBox *> &boxes : m_boxes)
        for (qsizetype i = 1; i < boxes.size(); ++i)
            if (boxes[i])
                placeBox(boxes[i]);
}

QList<int> DocumentWindow::labelBoxIndexes() const
{
    QList<int> indexes;
    const QList<LabelBox *> &boxes = m_boxes[0];
    indexes.reserve(boxes.size());
    for (qsizetype i = 1; i < boxes.size(); ++i)
        if (boxes[i])
            indexes.append(int(i));
    return indexes;
}

std::optional<QString> DocumentWindow::boxText(int field, int index) const
{
    if (const QLineEdit *b = box(field, index))
        return b->text();
    return std::nullopt;
}

QLineEdit *DocumentWindow::box(int field, int index) const
{
    if (field < 1 || field > 3 || index < 0)
        return nullptr;
    const QList<LabelBox *> &boxes = m_boxes[field - 1];
    return index < boxes.size() ? boxes[index] : nullptr;
}

void DocumentWindow::removePageBoxes()
{
    // As a deleted box would: the focus does not stay in a box of the page closed, nor pass
    // on to another of its boxes.
    if (QWidget *focused = QApplication::focusWidget(); focused && pageArea->isAncestorOf(focused))
        focused->clearFocus();
    dropSpareBoxes();
    for (int field = 0; field < 3; ++field) {
        QList<LabelBox *> &boxes = m_boxes[size_t(field)];
        // Indexed like the boxes; element 0 is the template, which stays.
        m_spareBoxes[size_t(field)] = boxes;
        m_spareBoxes[size_t(field)][0] = nullptr;
        boxes.resize(1);
    }
    // The page set-up has already put the new grid's rows and columns in place when the
    // window closes: the spare boxes are of the grid they were made for.
    m_spareGrid = m_grid;
}

void DocumentWindow::dropSpareBoxes()
{
    for (QList<LabelBox *> &spares : m_spareBoxes) {
        qDeleteAll(spares);
        spares.clear();
    }
}

void DocumentWindow::Unload()
{
    if (!m_loaded)
        return;
    SaveLabels(this, g_iCurrentPage, g_iLabelsPerPage, false);
    if (!isMaximized())
        SaveFormPosition(this, PositionKey);
    LabelPageClosed();
    removePageBoxes();
    m_loaded = false;
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    Unload();
    QMdiSubWindow::closeEvent(event);
}

void DocumentWindow::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    if (!isMinimized())
        arrangeControls();
}

void DocumentWindow::changeEvent(QEvent *event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_loaded) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // Restored by the user from its minimised state.
        if ((change->oldState() & Qt::WindowMinimized) && !isMinimized())
            Activate();
    }
}

void DocumentWindow::fitDocumentArea()
{
    // The page area is the window's width less 850 twips; at the design width it would
    // cut off the last column of labels.
    const int needed = Twips::ToPixelsX(RowWidthTwips() + 850) + 2 * pageArea->frameWidth();
    if (width() < needed)
        resize(needed, height());

    // The whole window stays in the document area, its close button and its bottom in sight.
    if (QMdiArea *area = mdiArea()) {
        const QSize room = area->viewport()->size();
        resize(qMin(width(), room.width()), qMin(height(), room.height()));
        move(qBound(0, x(), qMax(0, room.width() - width())), qBound(0, y(), qMax(0, room.height() - height())));
    }
}

void DocumentWindow::arrangeControls()
{
    // A maximized window has neither title bar nor frame: its page area ends as far above
    // its bottom as in the window with them.
    const QMargins frame = contentsMargins();
    if (!isMaximized() && frame.top() + frame.bottom() > 0)
        m_frameHeight = frame.top() + frame.bottom();
    const double width = Twips::FromPixelsX(this->width());
    const double height = Twips::FromPixelsY(this->height() + (isMaximized() ? m_frameHeight : 0));

    const QRectF note(255, 0, width - 850, 255);
    messageLabel->setGeometry(toPixels(note));

    // A window too low for the page area leaves the area as high as it was.
    if (height > 1000)
        m_pageAreaHeight = height - 1000;
    const QRectF page(note.left(), note.top() + note.height() + 150, note.width(), m_pageAreaHeight);
    pageArea->setGeometry(toPixels(page));

    scrollBar->setGeometry(toPixels(QRectF(page.left() + page.width() + 150, page.top(), 255, page.height())));
}
