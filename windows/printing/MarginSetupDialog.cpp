/*
 * Builds the "Fix Margins" dialog, with two millimetre boxes for the left and top margin, four
 * arrows that step them, and a preview whose sample frames are placed by a MarginPreview. Every
 * text change passes through keepMargin, which refuses an out-of-range number and puts back the
 * last text that stood. A text that stands goes to the preview, and the frames move only when the
 * preview reports a change. Ok stores the margins and ticks test-page row 1. Cancel stores nothing
 * and marks it with a cross, while Escape and the close box mark nothing.
 */
#include "printing/MarginSetupDialog.h"

#include "core/GlobalSettings.h"
#include "platform/MessageBox.h"
#include "platform/Values.h"
#include "printing/PrintState.h"
#include "printing/PrinterWizard.h"
#include "services/FormPosition.h"
#include "services/TwipsLayout.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// A sample label of the preview, in twips.
constexpr int SampleWidth = 2760;
constexpr int SampleHeight = 1080;

// Builds one filled, boxed sample of SampleWidth by SampleHeight twips with three centred lines,
// each 300 twips high, spaced 330 apart and inset 60 twips on each side. Only the size is set
// here; placeFrames gives the position.
QFrame *sampleLabel(QWidget *parent, int frame)
{
    auto *sample = new QFrame(parent);
    sample->setObjectName(QStringLiteral("famPreview%1").arg(frame));
    sample->setFrameShape(QFrame::Box);
    sample->setAutoFillBackground(true);
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Window, QColor(0xff, 0xf1, 0xc4));
    sample->setPalette(palette);
    sample->resize(TwipsRect(0, 0, SampleWidth, SampleHeight).size());
    const char *texts[3] = {"Test Label", "Field 1", "Field 2"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QLatin1String(texts[i]), sample);
        label->setAlignment(Qt::AlignCenter);
        PlaceTwips(label, 60, 60 + 330 * i, SampleWidth - 120, 300);
    }
    return sample;
}

// The button is 450 by 420 twips with only a standard arrow icon. With autoDefault off, a focused
// arrow does not take over Enter from Ok.
QPushButton *arrow(QWidget *parent, const char *name, QStyle::StandardPixmap picture, double left, double top)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QApplication::style()->standardIcon(picture));
    button->setAutoDefault(false);
    PlaceTwips(button, left, top, 450, 420);
    return button;
}

} // namespace

MarginSetupDialog::MarginSetupDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(kObjectName);
    setProperty("tag", QStringLiteral("Fix3"));
    setWindowTitle(QStringLiteral("Fix Margins ..."));
    setModal(true);

    auto *instructions = new QGroupBox(QStringLiteral("Instructions"), this);
    PlaceTwips(instructions, 120, 120, 3120, 1920);
    PlaceText(instructions,
              QStringLiteral("Use the Preview (on Right) and the buttons (below) to correct the margins."), 120, 300,
              2880, 840);
    PlaceText(instructions, QStringLiteral("Note: All adjustments are calculated in millimeter."), 120, 1200, 2880,
              600);

    // Captions and the "mm" unit sit 45 twips below the edit's top to line up with its text. The
    // rows are 480 twips apart.
    const auto box = [this](const char *caption, const char *name, double top) {
        PlaceText(this, QLatin1String(caption), 240, top + 45, 1200, 300);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        PlaceTwips(edit, 1440, top, 1080, 330);
        PlaceText(this, QStringLiteral("mm"), 2580, top + 45, 480, 300);
        return edit;
    };
    leftMarginEdit = box("Left Margin :", "txtMarLeft", 2220);
    topMarginEdit = box("Top Margin :", "txtMarTop", 2700);

    QPushButton *up = arrow(this, "cmdUp", QStyle::SP_ArrowUp, 1455, 3180);
    QPushButton *left = arrow(this, "cmdLeft", QStyle::SP_ArrowLeft, 975, 3600);
    QPushButton *right = arrow(this, "cmdRht", QStyle::SP_ArrowRight, 1935, 3600);
    QPushButton *down = arrow(this, "cmdDown", QStyle::SP_ArrowDown, 1455, 4020);

    auto *preview = new QGroupBox(QStringLiteral("Preview"), this);
    PlaceTwips(preview, 3360, 120, 5760, 4320);
    // The samples move inside their own area, so that the frame's title stays clear.
    auto *area = new QWidget(preview);
    PlaceTwips(area, 0, 240, 5760, 4080);
    // Only indexes 1 to MarginPreview::Frames are filled, so slot 0 of previewFrames stays null.
    for (int frame = 1; frame <= MarginPreview::Frames; ++frame)
        previewFrames[size_t(frame)] = sampleLabel(area, frame);

    const auto button = [this](const char *name, const char *caption, double left) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        PlaceTwips(b, left, 4620, 1455, 375);
        return b;
    };
    QPushButton *saveDefaults = button("cmdSaveDefaults", "&Save Defaults", 120);
    QPushButton *loadDefaults = button("cmdLoadDefaults", "&Load Defaults", 1695);
    QPushButton *ok = button("cmdOk", "&Ok", 6090);
    QPushButton *cancel = button("cmdCancel", "&Cancel", 7665);
    ok->setDefault(true);
    setFixedSize(TwipsRect(0, 0, 9240, 5160).size());

    // Each box keeps its own last accepted text. The frames move only when the text stands and the
    // preview reports that it changed.
    connect(leftMarginEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (keepMargin(leftMarginEdit, text, m_keptLeft) && m_preview.LeftMarginChanged(text))
            placeFrames();
    });
    connect(topMarginEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (keepMargin(topMarginEdit, text, m_keptTop) && m_preview.TopMarginChanged(text))
            placeFrames();
    });
    // Right and Down add 1, Left and Up subtract 1. The result goes through setText, so it takes
    // the same textChanged path and range check as typing.
    connect(right, &QPushButton::clicked, this,
            [this] { leftMarginEdit->setText(StepMargin(leftMarginEdit->text(), 1)); });
    connect(left, &QPushButton::clicked, this,
            [this] { leftMarginEdit->setText(StepMargin(leftMarginEdit->text(), -1)); });
    connect(down, &QPushButton::clicked, this,
            [this] { topMarginEdit->setText(StepMargin(topMarginEdit->text(), 1)); });
    connect(up, &QPushButton::clicked, this, [this] { topMarginEdit->setText(StepMargin(topMarginEdit->text(), -1)); });
    connect(saveDefaults, &QPushButton::clicked, this, &MarginSetupDialog::SaveDefaultMargins);
    connect(loadDefaults, &QPushButton::clicked, this, &MarginSetupDialog::LoadDefaultMargins);
    connect(ok, &QPushButton::clicked, this, &MarginSetupDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &MarginSetupDialog::cancelClicked);

    // The boxes get "0" after the signals are connected and before the stored values, so each box
    // already has a kept text to fall back on if a loaded value is refused.
    LoadFormPosition(this);
    placeFrames();
    leftMarginEdit->setText(QStringLiteral("0"));
    topMarginEdit->setText(QStringLiteral("0"));
    // g_bDefaultMarginsSet picks the source: the stored defaults, or else the stored margins.
    if (g_bDefaultMarginsSet)
        LoadDefaultMargins();
    else
        LoadMargins();
}

// Example: typing "-" is not numeric, so it stands and becomes the kept text. A number outside the
// range shows the message, and setText(kept) fires textChanged again with the earlier text, which
// stood before.
bool MarginSetupDialog::keepMargin(QLineEdit *box, const QString &text, QString &kept)
{
    // A text that is no number at all stays, as the user may be typing one ("-").
    if (!IsNumeric(text) || IsMarginText(text)) {
        kept = text;
        return true;
    }
    MsgBox(MarginRangeMessage(), Msg::OKOnly | Msg::Information, g_sAppName);
    box->setText(kept);
    return false;
}

void MarginSetupDialog::placeFrames()
{
    // The twip places from m_preview become pixels inside the area widget, so they count from
    // below the frame's title.
    for (int frame = 1; frame <= MarginPreview::Frames; ++frame)
        previewFrames[size_t(frame)]->move(Twips::ToPixelsX(m_preview.left(frame)),
                                           Twips::ToPixelsY(m_preview.top(frame)));
}

void MarginSetupDialog::LoadMargins()
{
    // The preview loads its own stored state and the frames move first. Setting the boxes
    // afterwards fires textChanged, which can move them again.
    m_preview.LoadStored();
    placeFrames();
    // A stored text that is no margin (not a number, or a hand-edited settings file) shows
    // as "0", unasked.
    const MarginTexts margins = StoredMargins();
    leftMarginEdit->setText(IsMarginText(margins.left) ? margins.left : QStringLiteral("0"));
    topMarginEdit->setText(IsMarginText(margins.top) ? margins.top : QStringLiteral("0"));
}

void MarginSetupDialog::SaveMargins()
{
    // The preview's state and both texts are stored, the texts exactly as typed.
    m_preview.Store();
    StoreMargins({leftMarginEdit->text(), topMarginEdit->text()});
}

// Only the defaults are written; the stored margins stay as they are.
void MarginSetupDialog::SaveDefaultMargins() { StoreDefaultMargins({leftMarginEdit->text(), topMarginEdit->text()}); }

void MarginSetupDialog::LoadDefaultMargins()
{
    // When no defaults load, both boxes keep what they show.
    if (const std::optional<MarginTexts> margins = LoadedDefaultMargins()) {
        leftMarginEdit->setText(margins->left);
        topMarginEdit->setText(margins->top);
    }
}

// The margins are stored before the question, so the answer only decides whether they also become
// the defaults. The question is asked only when AreMarginsSetUp is false, and the answer is kept
// in g_iResponse.
void MarginSetupDialog::okClicked()
{
    SaveMargins();
    if (!AreMarginsSetUp()) {
        g_iResponse = MsgBox(QStringLiteral("Do you want to save this margin settings as the default margin settings "
                                            "for ")
                                 + GetStationeryDesc(g_sStationeryType, g_iOptType) + QStringLiteral(" stationery?"),
                             Msg::Question | Msg::YesNo, g_sAppName);
        if (g_iResponse == Msg::Yes)
            SaveDefaultMargins();
    }
    closeWindow(QDialog::Accepted);
    MarkTestPageRow(1, TestPageMark::Tick);
}

void MarginSetupDialog::cancelClicked()
{
    closeWindow(QDialog::Rejected);
    MarkTestPageRow(1, TestPageMark::Cross);
}

// Goes through closeWindow, so the window's position is still saved.
void MarginSetupDialog::reject() { closeWindow(QDialog::Rejected); }

// The position is saved only while the window is visible, so a window that was never shown leaves
// the saved place alone.
void MarginSetupDialog::closeWindow(int result)
{
    if (isVisible())
        SaveFormPosition(this);
    QDialog::done(result);
}

// exec blocks until closeWindow ends it. The dialog lives on the stack, so it goes when this
// returns.
void ShowMarginSetupWindow(QWidget *parent)
{
    MarginSetupDialog window(parent);
    window.exec();
}
