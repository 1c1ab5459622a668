/*
 * Builds the wizard's four choice pages on the shared page base and draws their pictures. Each
 * page places its controls in twips. Its choices go to state shared with the rest of the wizard:
 * the printer name into g_sPrinter, and the stationery and label type through ChooseStationery and
 * ChooseLabelType as their radio buttons turn on. The pictures beside options click their option,
 * so a picture choice runs the same handler. Page 4 loads its pictures from the files that its
 * stationery's description names, fitted to their boxes.
 */
#include "printing/PrinterWizardPages.h"

#include "core/GlobalSettings.h"
#include "platform/MessageBox.h"
#include "printing/PictureLoader.h"
#include "printing/PrinterWizard.h"
#include "services/TwipsLayout.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Shared by pages 1 to 3; page 4 passes its own caption.
const QString kCaption = QStringLiteral("Printing Wizard ...");

// A picture whose click chooses an option.
class ClickablePicture : public QLabel
{
public:
    ClickablePicture(QWidget *parent, std::function<void()> clicked) : QLabel(parent), m_clicked(std::move(clicked)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // As with a button, the release must land inside the picture: pressing and then dragging
        // off chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// The picture as the page shows it: fitted to its box, turned upright for an upright box.
QPixmap fitted(const QPixmap &picture, const QSize &box)
{
    QPixmap turned = picture;
    // Turns the picture only when its orientation differs from the box's, e.g. a 160×76 sheet for
    // an upright 855×1800 box becomes 76×160. A square counts as not upright.
    if ((box.height() > box.width()) != (picture.height() > picture.width()))
        turned = picture.transformed(QTransform().rotate(90));
    // Keeping the aspect ratio can leave the result short of the box in one direction.
    return turned.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QPixmap DrawStationery(int width, int height, int rows, int cols)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The grey fill, offset 3 pixels, shows as a shadow at the right and bottom of the white sheet
    // drawn over it. The corners it misses stay transparent.
    p.fillRect(QRect(3, 3, width - 3, height - 3), QColor(0x9a, 0x9a, 0x9a));
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(Qt::white);
    p.drawRect(0, 0, width - 4, height - 4);
    // A twelfth of the shorter side, at least 3, e.g. 160×76 gives 6.
    const int margin = qMax(3, qMin(width, height) / 12);
    // The cells share the sheet's inside, e.g. (160−4−12)/7 ≈ 20.6 pixels each; each is drawn 2
    // pixels smaller to leave a gap.
    const double cellW = double(width - 4 - 2 * margin) / cols;
    const double cellH = double(height - 4 - 2 * margin) / rows;
    p.setBrush(QColor(0xff, 0xf1, 0xc4));
    p.setPen(QColor(0x4a, 0x4a, 0x4a));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            p.drawRect(QRectF(margin + c * cellW, margin + r * cellH, cellW - 2, cellH - 2));
    return pixmap;
}

QIcon TestPrintIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(Qt::white);
    p.drawRect(9, 3, 14, 10);                       // the sheet going in
    p.setBrush(QColor(0x80, 0x88, 0x96));
    p.drawRoundedRect(3, 11, 26, 12, 2, 2);          // the printer
    p.setBrush(Qt::white);
    p.drawRect(8, 19, 16, 10);                       // the printed sheet
    p.setPen(QColor(0x1f, 0x3f, 0x8f));
    p.drawLine(11, 23, 21, 23);
    p.drawLine(11, 26, 18, 26);
    return QIcon(pixmap);
}

PrinterWelcomePage::PrinterWelcomePage(QWidget *parent) : PrinterWizardPage(1, kCaption, parent)
{
    PlaceText(this,
         QStringLiteral("This wizard is designed to help you to setup your printer to print lables. Once you have "
                        "setup your printer, you will not need to do it again. Unless you deceide to use a different "
                        "printer or stationery. To continue press Next ."),
         360, 480, PrinterWizardPageWidth - 720, 1800);
    previousButton->setEnabled(false);
    finishButton->setEnabled(false);
    // Going back builds page 1 anew, and this reload drops the later pages' choices.
    LoadGlobals();
}

PrinterChoicePage::PrinterChoicePage(QWidget *parent) : PrinterWizardPage(2, kCaption, parent)
{
    PlaceText(this,
         QStringLiteral("Here is a list of all printers that are setup on your computer .Please choose the printer "
                        "that you are going to print the lables with."),
         360, 360, PrinterWizardPageWidth - 720, 720, "lblPrintWiz1");
    printerList = new QComboBox(this);
    printerList->setObjectName(QStringLiteral("cboPrinters"));
    PlaceTwips(printerList, 360, 1200, PrinterWizardPageWidth - 720, 330);
    PlaceText(this,
         QStringLiteral("(After press ' Next' ,the wizard will take a few seconds before showing the next step .This "
                        "will depend on your printer driver which VANDREL will analyse.)"),
         360, 1800, PrinterWizardPageWidth - 720, 900, "lblPrintWiz2");
    finishButton->setEnabled(false);
    // Each change of selection by the user writes the printer at once.
    connect(printerList, &QComboBox::currentTextChanged, this, [](const QString &name) { g_sPrinter = name; });
    // With no printer the page leaves with Left while it is still being built, so Run returns
    // without showing it.
    TestPrinters();
}

void PrinterChoicePage::TestPrinters()
{
    const std::optional<WizardPrinters> printers = ListWizardPrinters();
    if (!printers) {
        NoPrinterForWizard();
        leave(Action::Left);
        return;
    }
    // Blocked, so neither filling the list nor setting the stored entry writes g_sPrinter.
    const QSignalBlocker quiet(printerList); // the list is filled, not chosen from
    printerList->addItems(printers->names);
    printerList->setCurrentIndex(printers->selected);
}

void PrinterChoicePage::previousClicked()
{
    // Stored again on leaving, because the selection made while filling never sent a change.
    g_sPrinter = printerList->currentText();
    leave(Action::Previous);
}

void PrinterChoicePage::nextClicked()
{
    g_sPrinter = printerList->currentText();
    leave(Action::Next);
}

StationeryChoicePage::StationeryChoicePage(QWidget *parent) : PrinterWizardPage(3, kCaption, parent)
{
    PlaceText(this, QStringLiteral("Which stationery are you using ?"), 360, 240, PrinterWizardPageWidth - 720, 300);
    struct Design { int left, width, height; QPixmap picture; };
    // The first and third sheets are drawn at their boxes' pixel sizes. The second is drawn as a
    // landscape 3×7 sheet and turned upright to fit its 855×1800 box.
    const Design designs[3] = {
        {600, 1275, 1800, DrawStationery(Twips::ToPixelsX(1275), Twips::ToPixelsY(1800), 9, 3)},
        {2520, 855, 1800, fitted(DrawStationery(160, 76, 3, 7), TwipsRect(0, 0, 855, 1800).size())},
        {3960, 2700, 1275, DrawStationery(Twips::ToPixelsX(2700), Twips::ToPixelsY(1275), 3, 7)},
    };
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("optStationery(%1)").arg(i));
        PlaceTwips(option, designs[i].left, 2760, 300, 300);
        stationeryOptions[size_t(i)] = option;
        auto *picture = new ClickablePicture(this, [option] { option->click(); });
        picture->setObjectName(QStringLiteral("Image%1").arg(i));
        picture->setPixmap(designs[i].picture);
        // Bottom-aligned: the 1275-high third picture starts at 720+525=1245, and all three end at
        // 2520.
        PlaceTwips(picture, designs[i].left, 720 + (1800 - designs[i].height), designs[i].width, designs[i].height);
        // Only the option turning on calls ChooseStationery; the one turning off is ignored.
        connect(option, &QRadioButton::toggled, this, [i](bool on) {
            if (on)
                ChooseStationery(i);
        });
    }
    finishButton->setEnabled(false);
    // Checking a fresh option emits toggled, so the stored stationery is chosen again while the
    // page is built.
    SelectStationery(g_sStationeryType);
}

void StationeryChoicePage::SelectStationery(const QString &stationeryType)
{
    // A negative option leaves every button unchecked.
    const int option = StationeryOption(stationeryType);
    if (option >= 0)
        stationeryOptions[size_t(option)]->setChecked(true);
}

LabelTypeChoicePage::LabelTypeChoicePage(QWidget *parent)
    : PrinterWizardPage(4, QStringLiteral("Printing Wizard"), parent)
{
    stationeryLabel = PlaceText(this, QString(), 360, 120, PrinterWizardPageWidth - 720, 720, "lblStationary");
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("OptType(%1)").arg(i));
        // The four lefts are 360, 2160, 3960 and 5760; the last ends at 7560, inside the 7800-twip
        // page.
        PlaceTwips(option, 360 + 1800 * i, 2280, 1800, 480);
        labelTypeOptions[size_t(i)] = option;
        auto *picture = new ClickablePicture(this, [option] { option->click(); });
        picture->setObjectName(QStringLiteral("Image%1").arg(i));
        picture->setAlignment(Qt::AlignCenter);
        PlaceTwips(picture, 360 + 1800 * i, 960, 850, 1200);
        labelTypePictures[size_t(i)] = picture;
        connect(option, &QRadioButton::toggled, this, [i](bool on) {
            if (on)
                ChooseLabelType(i);
        });
    }
    auto *testPrint = new QPushButton(this);
    testPrint->setObjectName(QStringLiteral("cmdTestPrint"));
    testPrint->setIcon(TestPrintIcon());
    testPrint->setIconSize(QSize(32, 32));
    testPrint->setAutoDefault(false);
    PlaceTwips(testPrint, 360, 2940, 720, 600);
    PlaceText(this, QStringLiteral("To print a test page , click the Print button..."), 1200, 3120, 4800, 300);
    connect(testPrint, &QPushButton::clicked, this, [] { PrintWizardTestPage(false); });
    finishButton->setEnabled(false);
    // Both calls select a button; SetOptType's choice, made second, is the one that stays.
    SetupStationeryPage();
    SetOptType();
}

void LabelTypeChoicePage::SetupStationeryPage()
{
    // Without a description the captions and pictures stay unset and all four options stay shown;
    // the selection still runs.
    if (const std::optional<LabelTypePage> page = LabelTypePageOf(g_sStationeryType)) {
        stationeryLabel->setText(page->stationeryText);
        for (int i = 0; i < 4; ++i) {
            const LabelTypeButton &design = page->buttons[size_t(i)];
            labelTypeOptions[size_t(i)]->setVisible(design.visible);
            labelTypePictures[size_t(i)]->setVisible(design.visible);
            if (!design.visible)
                continue;
            labelTypeOptions[size_t(i)]->setText(design.caption);
            // Each picture's box takes its design's size at its option's left.
            const QRect box = TwipsRect(360 + 1800 * i, 960, design.pictureWidth, design.pictureHeight);
            labelTypePictures[size_t(i)]->setGeometry(box);
            QString file = g_sImagesPath + design.picture;
            // LoadImageFile may rewrite file with the name it actually found.
            const std::optional<QPixmap> picture = LoadImageFile(file);
            // A picture that failed to load clears the label rather than keeping a previous
            // pixmap.
            labelTypePictures[size_t(i)]->setPixmap(picture ? fitted(*picture, box.size()) : QPixmap());
        }
    }
    select(LabelTypeButtonOfLayout(g_iOptType));
}

void LabelTypeChoicePage::SetOptType() { select(SetOptTypeButton(g_sStationeryType, g_iOptType)); }

void LabelTypeChoicePage::select(int button)
{
    // An out-of-range button, e.g. −1, leaves the selection as it was.
    if (button >= 0 && button < int(labelTypeOptions.size()))
        labelTypeOptions[size_t(button)]->setChecked(true);
}
