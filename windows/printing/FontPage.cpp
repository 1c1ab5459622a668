/*
 * A modal page of fixed size, laid out in twips, that sets the font name, size, bold, italic,
 * underline and alignments of up to three fields, A, B and C, over live preview boxes. The
 * constructor builds the controls, then Load lays out the preview for g_iNoOfFields, fills the
 * font and size lists and presses the buttons stored in edited(). Style and alignment clicks write
 * into edited() at once, while names and sizes reach it only through SaveChoices, which Next and
 * Finish call before leaving; Previous and a confirmed Cancel leave without it. The caller reads
 * the outcome from Result() after exec.
 */
#include "printing/FontPage.h"

#include "core/Alignment.h"
#include "core/CancelQuestion.h"
#include "core/FieldFonts.h"
#include "core/GlobalSettings.h"
#include "core/FieldStyle.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"
#include "platform/Values.h"
#include "printing/PrintState.h"
#include "printing/PrinterErrors.h"
#include "printing/PrinterFonts.h"
#include "services/FormPosition.h"
#include "services/MainWindowAccess.h"
#include "services/TwipsGeometry.h"
#include "settings/SettingsStore.h"

#include <QActionGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// The page size and the rows of field frames, in twips: field i's frames start at FramesTop + i *
// FramePitch, so A is at 1860, B at 2760 and C at 3660.
constexpr int PageWidth = 7440;
constexpr int PageHeight = 5880;
constexpr int FramesTop = 1860;
constexpr int FramePitch = 900;

// Designed sizes the preview's layout works from; a label is drawn wider than designed so
// that its caption is not cut.
constexpr double LabelWidth = 480, LabelHeight = 195, LabelShownWidth = 960;
constexpr double TextWidth = 4935, TextHeight = 495;

// Indexed by field 0 to 2; used in captions and object names.
const char *const FieldLetters[3] = {"A", "B", "C"};

// What the page shows and changes: the copy that only Next and Finish commit.
FieldStyle &edited() { return FontPageStyle(); }

// The pictures of the toolbar buttons, drawn: a letter for the styles, lines for the
// alignments.
QIcon toolIcon(const QString &kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x20, 0x20, 0x20);
    if (kind.size() == 1) {
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(14);
        font.setBold(kind == u'B');
        font.setItalic(kind == u'I');
        font.setUnderline(kind == u'U');
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, kind);
        return QIcon(pixmap);
    }
    p.setPen(QPen(ink, 1.4));
    if (kind == QLatin1String("Left") || kind == QLatin1String("Centre") || kind == QLatin1String("Right")) {
        const double widths[4] = {12, 8, 12, 8};
        for (int i = 0; i < 4; ++i) {
            const double w = widths[i];
            const double x = kind == QLatin1String("Left") ? 2 : kind == QLatin1String("Right") ? 14 - w : 8 - w / 2;
            p.drawLine(QPointF(x, 3.5 + 3 * i), QPointF(x + w, 3.5 + 3 * i));
        }
        return QIcon(pixmap);
    }
    // Top, Middle, Bottom: a box with the text lines at that height.
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    // Any kind other than Top or Middle gets Bottom's height.
    const double y = kind == QLatin1String("Top") ? 4.5 : kind == QLatin1String("Middle") ? 7 : 9.5;
    p.drawLine(QPointF(4, y), QPointF(12, y));
    p.drawLine(QPointF(4, y + 2.5), QPointF(10, y + 2.5));
    return QIcon(pixmap);
}

QToolBar *toolbar(QWidget *parent, const QString &name)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(16, 16));
    bar->setFloatable(false);
    bar->setMovable(false);
    return bar;
}

QAction *toggleButton(QToolBar *bar, const QString &picture, const QString &tooltip)
{
    QAction *action = bar->addAction(toolIcon(picture), tooltip);
    action->setToolTip(tooltip);
    action->setCheckable(true);
    return action;
}

// A group of buttons of which one is down at a time, or none.
void pressOnly(QToolBar *bar, int button)
{
    // The button number is 1-based; 0, or any number past the last, leaves every button up.
    // Exclusivity is off while the states are set and on again afterwards; the group is the one
    // the first action belongs to.
    const QList<QAction *> actions = bar->actions();
    QActionGroup *group = actions.isEmpty() ? nullptr : actions.first()->actionGroup();
    if (group)
        group->setExclusive(false);
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(i + 1 == button);
    if (group)
        group->setExclusive(true);
}

void setCaptionColour(QGroupBox *frame, const QColor &colour)
{
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, colour);
    frame->setPalette(palette);
}

} // namespace

FontPage::FontPage(FontPageMode mode, QWidget *parent)
    : QDialog(parent ? parent : MainWindowWidget())
{
    setObjectName(kObjectName);
    setProperty("tag", QStringLiteral("Font Settings"));
    setWindowTitle(QStringLiteral("Auto Repeat Wizard ..."));
    setModal(true);
    setFixedSize(TwipsRect(0, 0, PageWidth, PageHeight).size());

    const char *const designTexts[3] = {"A0001B", "Monday", "November"};
    for (int i = 0; i < 3; ++i) {
        fieldLabels[i] = new QLabel(QStringLiteral("Field %1").arg(QLatin1String(FieldLetters[i])), this);
        fieldLabels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        // Placed at the origin here; LayoutPreview gives them their real places.
        PlaceTwips(fieldLabels[i], 0, 0, LabelWidth, LabelHeight);
        previewBoxes[i] = new QLineEdit(QLatin1String(designTexts[i]), this);
        previewBoxes[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        PlaceTwips(previewBoxes[i], 0, 0, TextWidth, TextHeight);
    }
    for (int i = 0; i < 3; ++i)
        buildFieldControls(i);

    noteLabel = new QLabel(this);
    noteLabel->setObjectName(QStringLiteral("lblNote"));
    noteLabel->setWordWrap(true);
    // Below the three frame rows: its top is 1860 + 2700 - 60 = 4500 twips.
    PlaceTwips(noteLabel, 240, FramesTop + 3 * FramePitch - 60, PageWidth - 480, 660);

    const auto button = [this](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        // All four buttons share one row, 600 twips above the bottom of the page at 5280, and are
        // 1380 twips apart.
        PlaceTwips(b, left, PageHeight - 600, 1275, 375);
        return b;
    };
    cancelButton = button("cmdCancel", QStringLiteral("&Cancel"), 1800);
    previousButton = button("cmdPrevious", QStringLiteral("&Previous"), 3180);
    nextButton = button("cmdNext", QStringLiteral("&Next"), 4560);
    finishButton = button("cmdFinish", QStringLiteral("&Finish"), 5940);
    connect(cancelButton, &QPushButton::clicked, this, &FontPage::CancelClicked);
    // Previous leaves without SaveChoices, so names and sizes are not committed; Next and Finish
    // commit first.
    connect(previousButton, &QPushButton::clicked, this, [this] { leave(FontPageResult::Previous); });
    connect(nextButton, &QPushButton::clicked, this, [this] {
        SaveChoices();
        leave(FontPageResult::Next);
    });
    connect(finishButton, &QPushButton::clicked, this, [this] {
        SaveChoices();
        leave(FontPageResult::Finished);
    });

    Load();
    // Load ends by disabling Finish unless it stopped on a printer error; in Dialog mode only
    // Finish is usable.
    if (mode == FontPageMode::Dialog) {
        finishButton->setEnabled(true);
        nextButton->setEnabled(false);
        previousButton->setEnabled(false);
    }
}

void FontPage::buildFieldControls(int i)
{
    const QString letter = QLatin1String(FieldLetters[i]);
    const int top = FramesTop + i * FramePitch;

    fieldFrames[i] = new QGroupBox(QStringLiteral("Field %1 Font ToolBar").arg(letter), this);
    fieldFrames[i]->setObjectName(QStringLiteral("fmeField%1").arg(letter));
    PlaceTwips(fieldFrames[i], 240, top, 5040, 780);
    styleToolbars[i] = toolbar(fieldFrames[i], QStringLiteral("Toolbar1(%1)").arg(i));
    PlaceTwips(styleToolbars[i], 120, 270, 4800, 420);

    fontLists[i] = new QComboBox;
    fontLists[i]->setObjectName(QStringLiteral("cboFont(%1)").arg(i));
    fontLists[i]->setFixedWidth(Twips::ToPixelsX(2520));
    sizeLists[i] = new QComboBox;
    sizeLists[i]->setObjectName(QStringLiteral("cboSize(%1)").arg(i));
    sizeLists[i]->setFixedWidth(Twips::ToPixelsX(780));
    // Buttons 1 and 2 hold the two lists and do nothing themselves.
    const std::pair<QComboBox *, const char *> lists[2] = {{fontLists[i], "Font Name"}, {sizeLists[i], "Font Size"}};
    for (const auto &[list, tooltip] : lists) {
        auto *holder = new QWidgetAction(styleToolbars[i]);
        holder->setDefaultWidget(list);
        // Only field A's lists get tooltips.
        if (i == 0) {
            holder->setToolTip(QLatin1String(tooltip));
            list->setToolTip(QLatin1String(tooltip));
        }
        styleToolbars[i]->addAction(holder);
    }
    toggleButton(styleToolbars[i], QStringLiteral("B"), QStringLiteral("Bold"));
    toggleButton(styleToolbars[i], QStringLiteral("I"), i == 2 ? QStringLiteral("Italic") : QStringLiteral("Italics"));
    toggleButton(styleToolbars[i], QStringLiteral("U"), QStringLiteral("Under Line"));
    const QList<QAction *> styleButtons = styleToolbars[i]->actions();
    // Each style button reports its field and its button number, from 3 for Bold to 5 for
    // Underline.
    for (int button = 3; button <= 5; ++button)
        connect(styleButtons[button - 1], &QAction::triggered, this, [this, i, button] { styleClicked(i, button); });

    horizontalFrames[i] = new QGroupBox(this);
    horizontalFrames[i]->setObjectName(QStringLiteral("frmHorAlignField%1").arg(letter));
    PlaceTwips(horizontalFrames[i], 5400, top, 1800, 780);
    horizontalToolbars[i] = toolbar(horizontalFrames[i], QStringLiteral("Toolbar2(%1)").arg(i));
    PlaceTwips(horizontalToolbars[i], 120, 270, 1560, 420);
    // The vertical frame takes the same place as the horizontal one; LayoutPreview keeps it
    // hidden, so its buttons are never shown.
    verticalFrames[i] = new QGroupBox(this);
    verticalFrames[i]->setObjectName(QStringLiteral("frmVertAlignField%1").arg(letter));
    PlaceTwips(verticalFrames[i], 5400, top, 1800, 780);
    verticalToolbars[i] = toolbar(verticalFrames[i], QStringLiteral("Toolbar3(%1)").arg(i));
    PlaceTwips(verticalToolbars[i], 120, 270, 1560, 420);

    const std::pair<QToolBar *, QStringList> groups[2] = {
        {horizontalToolbars[i], {QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")}},
        {verticalToolbars[i], {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom")}}};
    for (const auto &[bar, captions] : groups) {
        // A new QActionGroup is exclusive, so only one alignment is down at a time within a bar.
        auto *group = new QActionGroup(bar);
        for (int button = 1; button <= captions.size(); ++button) {
            QAction *action = toggleButton(bar, captions[button - 1], captions[button - 1]);
            group->addAction(action);
            // The bar being built decides which handler the button calls; buttons are numbered
            // from 1 in caption order.
            const bool horizontal = bar == horizontalToolbars[i];
            connect(action, &QAction::triggered, this, [this, i, button, horizontal] {
                horizontal ? horizontalClicked(i, button) : verticalClicked(i, button);
            });
        }
    }

    // Index changes, including the first addItem into an empty list, only repaint the preview; the
    // chosen names and sizes are committed by SaveChoices.
    connect(fontLists[i], &QComboBox::currentIndexChanged, this, [this, i] { fontChosen(i); });
    connect(sizeLists[i], &QComboBox::currentIndexChanged, this, [this, i] { sizeChosen(i); });
}

void FontPage::Load()
{
    setCursor(Qt::WaitCursor);
    update();
    // Called before anything below reads edited().
    BeginFontPageEdit();

    LayoutPreview();

    LoadFormPosition(this);

    noteLabel->setText(QStringLiteral("Note:\nYou will only be able to see the effect of the Vertical Alignment "
                                      "settings in the preview or the print out."));
    update();

    FillFontType();
    FillFontSize();
    SetPreviewAlignment();

    // FillFontType sets g_bPrinterError on a printer failure. The toolbars, frame colours and
    // Finish are then left as built, and no stored buttons are pressed.
    if (g_bPrinterError) {
        MsgBox(PrinterInfoProblemMessage(QStringLiteral("Load Wizard 7")), Msg::OKOnly | Msg::Critical, g_sAppName);
        unsetCursor();
        return;
    }

    EnableFieldToolbars();
    SetFieldFrameColours();
    finishButton->setEnabled(false);
    // Only the fields in use, at most three. setCurrentText reselects the stored size, which
    // FillFontSize has already written back as a listed value.
    for (int i = 0; i < g_iNoOfFields && i < 3; ++i) {
        sizeLists[i]->setCurrentText(QString::number(edited().fontSize[i]));
        PressStoredButtons(i);
    }
    unsetCursor();
}

void FontPage::LayoutPreview()
{
    // Twips, each place computed from the controls' places before it.
    const int16_t fields = g_iNoOfFields;
    // The gap between a label and its box is 495 / 200 = 2.475 twips.
    const double gap = TextHeight / 200;
    const QRectF l1(240, 120, LabelWidth, LabelHeight);
    const QRectF t1(l1.left(), l1.top() + l1.height() + gap, TextWidth, TextHeight);
    QRectF l2(t1.left(), t1.top() + t1.height() + gap, LabelWidth, LabelHeight);
    // With three fields, B and C share a row. Each box is 4935 / 2 - 9.9 = 2457.6 wide, and C's
    // label starts 9.9 past B's box. C's box is moved right so that it ends where A's does, at 240
    // + 4935.
    QRectF t2(t1.left(), l2.top() + l2.height() + gap, fields == 3 ? t1.width() / 2 - t1.height() / 50 : t1.width(),
              t1.height());
    QRectF l3(t2.left() + t2.width() + t1.height() / 50, l2.top(), LabelWidth, LabelHeight);
    QRectF t3(0, l3.top() + l3.height() + gap, t2.width(), t1.height());
    t3.moveLeft(t1.left() + t1.width() - t3.width());

    const QRectF places[6] = {l1, t1, l2, t2, l3, t3};
    QWidget *controls[6] = {fieldLabels[0], previewBoxes[0], fieldLabels[1],
                            previewBoxes[1], fieldLabels[2], previewBoxes[2]};
    // Even k are labels and odd k boxes, with k / 2 + 1 as the field; labels take LabelShownWidth
    // and boxes their computed width.
    for (int k = 0; k < 6; ++k) {
        const int field = k / 2 + 1;
        const bool shown = field <= fields;
        controls[k]->setVisible(shown);
        if (shown)
            PlaceTwips(controls[k], places[k].left(), places[k].top(), k % 2 ? places[k].width() : LabelShownWidth,
                       places[k].height());
    }

    for (int i = 0; i < 3; ++i) {
        fieldFrames[i]->setVisible(i < fields);
        // Horizontal alignment frames are shown for A and B only; vertical frames are never shown.
        horizontalFrames[i]->setVisible(i < fields && i < 2);
        verticalFrames[i]->setVisible(false);
    }
}

void FontPage::FillFontType()
{
    // Cleared here so that only this fill decides whether Load stops.
    g_bPrinterError = false;
    update();
    // Field A's list is always filled, B's and C's for two and three fields.
    const int lists = qBound(1, int(g_iNoOfFields), 3);
    int printerRow = -1;
    std::array<int, 3> fieldRow {-1, -1, -1};
    try {
        const QString printerFont = PrinterFontName();
        // A name stored with its foundry is chosen under its plain name, as listed.
        QStringList stored;
        for (int i = 0; i < lists; ++i)
            stored << PlainFamilyName(edited().fontName[i]);
        for (const QString &name : PrinterFontNames(stored)) {
            // Only fonts the platform knows are listed. The font database tells, without a
            // font change of a widget per font (some milliseconds each).
            if (!IsKnownFont(name))
                continue;
            // Every filled list gets each accepted name, so a row stands for the same font in all
            // of them and is read from list 0.
            for (int i = 0; i < lists; ++i)
                fontLists[i]->addItem(name);
            const int row = fontLists[0]->count() - 1;
            if (name == printerFont)
                printerRow = row;
            for (int i = 0; i < lists; ++i)
                if (name == stored[i])
                    fieldRow[i] = row;
        }
    } catch (const RuntimeError &e) {
        if (e.number == ErrorNumber::PrinterError) {
            MsgBox(PrinterErrorMessage(QStringLiteral("FillFontType")), Msg::OKOnly | Msg::Critical, g_sAppName);
            g_bPrinterError = true;
            return;
        }
        MsgBox(ErrorCalledFrom(e.description, QStringLiteral("FillFontType")), Msg::OKOnly | Msg::Critical, g_sAppName);
    }
    // An empty list leaves the fields without a font; SaveChoices then skips them.
    if (fontLists[0]->count() == 0) {
        MsgBox(QStringLiteral("Please reinstall the printer fonts."), Msg::OKOnly | Msg::Critical, g_sAppName);
        return;
    }
    for (int i = 0; i < lists; ++i) {
        // The row is the field's stored name, else the printer's font, else row 0. For example, a
        // stored name that is not listed, with the printer's font at row 4, gives row 4.
        const int row = fieldRow[i] >= 0 ? fieldRow[i] : printerRow >= 0 ? printerRow : 0;
        fontLists[i]->setCurrentIndex(row);
        // Called directly because selecting the row that is already current emits no
        // currentIndexChanged.
        fontChosen(i);
    }
}

void FontPage::FillFontSize()
{
    const int lists = qBound(1, int(g_iNoOfFields), 3);
    try {
        // On a printer failure the size lists stay empty and the method returns.
        PrinterFontSize(); // only a printer failure matters here
    } catch (const RuntimeError &e) {
        if (e.number == ErrorNumber::PrinterError) {
            MsgBox(PrinterErrorMessage(QStringLiteral("FillFontSize")), Msg::OKOnly | Msg::Critical, g_sAppName);
            return;
        }
        MsgBox(ErrorCalledFrom(e.description, QStringLiteral("FillFontSize")), Msg::OKOnly | Msg::Critical, g_sAppName);
    }
    std::array<int, 3> fieldRow {0, 0, 0};
    // Thirteen sizes, 8 to 20, go into each filled list; a stored size outside them leaves row 0.
    for (int size = 8; size <= 20; ++size) {
        for (int i = 0; i < lists; ++i) {
            sizeLists[i]->addItem(QString::number(size));
            if (edited().fontSize[i] == size)
                fieldRow[i] = sizeLists[i]->count() - 1;
        }
    }
    for (int i = 0; i < lists; ++i) {
        sizeLists[i]->setCurrentIndex(fieldRow[i]);
        sizeChosen(i);
        // Written back so that the stored size is always a listed one: a stored 24 becomes 8.
        edited().fontSize[i] = CInt(sizeLists[i]->currentText());
    }
}

void FontPage::SetPreviewAlignment()
{
    for (int i = 0; i < g_iNoOfFields && i < 3; ++i)
        previewBoxes[i]->setAlignment(AlignmentOf(edited().horizontalAlignment[i]));
}

void FontPage::EnableFieldToolbars()
{
    // With a field count outside 1 to 3 the bars keep their enabled state.
    if (g_iNoOfFields < 1 || g_iNoOfFields > 3)
        return;
    for (int i = 0; i < 3; ++i)
        for (QToolBar *bar : {styleToolbars[i], horizontalToolbars[i], verticalToolbars[i]})
            bar->setEnabled(i < g_iNoOfFields);
}

void FontPage::SetFieldFrameColours()
{
    // Red captions for the fields in use, black for the rest.
    for (int i = 0; i < 3; ++i)
        setCaptionColour(fieldFrames[i], i < g_iNoOfFields ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void FontPage::PressStoredButtons(int i)
{
    // Setting checked states emits toggled but not triggered, so the stored values are not written
    // back.
    const QList<QAction *> styles = styleToolbars[i]->actions();
    styles[2]->setChecked(edited().fontBold[i]);
    styles[3]->setChecked(edited().fontItalic[i]);
    styles[4]->setChecked(edited().fontUnderline[i]);
    // Left, Centre, Right stand for the values 0, 2, 1.
    const int16_t horizontal = edited().horizontalAlignment[i];
    // A stored 0 presses Left (1), 2 presses Centre (2) and 1 presses Right (3); any other value
    // leaves all three up.
    pressOnly(horizontalToolbars[i], horizontal == 0 ? 1 : horizontal == 2 ? 2 : horizontal == 1 ? 3 : 0);
    const int16_t vertical = edited().verticalAlignment[i];
    // A stored 0 to 2 presses Top, Middle or Bottom; any other value presses none.
    pressOnly(verticalToolbars[i], vertical >= 0 && vertical <= 2 ? vertical + 1 : 0);
}

void FontPage::fontChosen(int i)
{
    QFont font = previewBoxes[i]->font();
    // Only the preview changes; the name is committed by SaveChoices.
    font.setFamily(fontLists[i]->currentText());
    previewBoxes[i]->setFont(font);
}

void FontPage::sizeChosen(int i)
{
    const std::optional<double> size = NumericValue(sizeLists[i]->currentText());
    // Text that is not a number leaves the preview as it is.
    if (!size)
        return;
    QFont font = previewBoxes[i]->font();
    font.setPointSizeF(*size);
    previewBoxes[i]->setFont(font);
}

void FontPage::styleClicked(int i, int button)
{
    // Read after the click has toggled the button; the stored flag is then read back from the
    // preview's font.
    const bool down = styleToolbars[i]->actions()[button - 1]->isChecked();
    QFont font = previewBoxes[i]->font();
    switch (button) {
    case 3:
        font.setBold(down);
        previewBoxes[i]->setFont(font);
        edited().fontBold[i] = previewBoxes[i]->font().bold();
        break;
    case 4:
        font.setItalic(down);
        previewBoxes[i]->setFont(font);
        edited().fontItalic[i] = previewBoxes[i]->font().italic();
        break;
    case 5:
        font.setUnderline(down);
        previewBoxes[i]->setFont(font);
        edited().fontUnderline[i] = previewBoxes[i]->font().underline();
        break;
    default:
        break;
    }
}

void FontPage::horizontalClicked(int i, int button)
{
    // Left 0, Centre 2, Right 1.
    const int16_t value = button == 1 ? 0 : button == 2 ? 2 : 1;
    edited().horizontalAlignment[i] = value;
    // The value is stored even when the button is not down, but only a down button realigns the
    // preview.
    if (horizontalToolbars[i]->actions()[button - 1]->isChecked())
        previewBoxes[i]->setAlignment(AlignmentOf(value));
}

// Only stored, 0 to 2 for buttons 1 to 3; the preview does not show vertical alignment.
void FontPage::verticalClicked(int i, int button) { edited().verticalAlignment[i] = int16_t(button - 1); }

void FontPage::SaveChoices()
{
    std::array<std::optional<FieldFontChoice>, 3> choices;
    for (int i = 0; i < 3; ++i) {
        // A field whose font list is empty gets no choice; its size is sent only when its size
        // list has entries.
        if (fontLists[i]->count() == 0)
            continue;
        FieldFontChoice choice {fontLists[i]->currentText(), std::nullopt};
        if (sizeLists[i]->count() > 0)
            choice.fontSize = sizeLists[i]->currentText();
        choices[size_t(i)] = choice;
    }
    // All three slots go into one commit, with empty ones as nullopt.
    CommitFontPage(choices);
}

void FontPage::leave(FontPageResult result)
{
    // Every way out, Cancelled included, ends with Accepted; the outcome is m_result, read through
    // Result().
    m_result = result;
    SaveFormPosition(this);
    done(QDialog::Accepted);
}

void FontPage::CancelClicked()
{
    // Declining the question keeps the page open.
    if (AskCancelQuestion(CancelQuestion::TwoBlanksNoSpace))
        leave(FontPageResult::Cancelled);
}

void FontPage::reject()
{
    // Escape and the close box ask the Cancel question; a hidden page neither asks nor closes.
    if (isVisible())
        CancelClicked();
}

FontPageResult ShowFontPageModal(FontPageMode mode)
{
    // A new page on the stack for each call, destroyed once its result is read.
    FontPage page(mode);
    page.exec();
    return page.Result();
}

void ShowFontPageFinishOnly() { ShowFontPageModal(FontPageMode::Dialog); }
