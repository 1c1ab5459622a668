/*
 * Builds the "Page Setup Wizard" dialog, with one radio option per page layout, three field-count
 * options, a picture of the chosen layout and a small tab preview showing one, two or three field
 * boxes. As the options toggle, the choices go straight into the global page state through
 * ChooseLayout and ChooseFieldCount. Ok saves the globals and loads the new grid layout, while
 * Cancel reads the stored setup back into memory. The picture loads only while the window is
 * visible, and a show made by the program runs activate to refresh the status bar and the picture.
 */
#include "printing/PageSetupDialog.h"
#include "core/Alignment.h"
#include "core/FieldFonts.h"
#include "core/FieldStyle.h"
#include "core/GlobalSettings.h"
#include "printing/PrinterSetupWizard.h"
#include "core/Stationery.h"
#include "core/StatusBar.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "platform/Screen.h"
#include "printing/PageSetupChoices.h"
#include "printing/PictureLoader.h"
#include "services/TwipsGeometry.h"
#include "services/FormPosition.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {

QRect twips(int left, int top, int width, int height) { return TwipsRect(left, top, width, height); }

void place(QWidget *widget, int left, int top, int width, int height) { PlaceTwips(widget, left, top, width, height); }

// Designed places of the tab preview's boxes, in twips inside their frame.
struct BoxPlace { int left, top, width, height; };
// Field 1 spans the top row. Fields 2 and 3 share the row 360 twips below, and field 3 starts 1680
// - 720 = 960 twips right of field 2.
constexpr BoxPlace kPreviewDesign[3] = {{720, 360, 1815, 285}, {720, 720, 855, 285}, {1680, 720, 855, 285}};

} // namespace

PageSetupDialog::PageSetupDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(kObjectName);
    setProperty("tag", QStringLiteral("Page Setup Wiz"));
    setWindowTitle(QStringLiteral("Page Setup Wizard"));
    setModal(true);

    auto *pageSize = new QGroupBox(QStringLiteral("Page Size"), this);
    pageSize->setObjectName(QStringLiteral("fme"));
    place(pageSize, 120, 120, 3480, 2640);
    // The captions are indexed without a check, so they must hold at least m_layouts.size()
    // entries. Each option sits 360 twips below the last, and its index is the layout number
    // passed to layoutClicked.
    const auto &captions = LayoutOptionCaptions();
    for (int i = 0; i < int(m_layouts.size()); ++i) {
        auto *option = new QRadioButton(captions[size_t(i)], pageSize);
        option->setObjectName(QStringLiteral("optPgsize(%1)").arg(i));
        place(option, 240, 360 + 360 * i, 3120, 300);
        m_layouts[size_t(i)] = option;
    }

    auto *fieldSelection = new QGroupBox(QStringLiteral("Field Selection"), this);
    place(fieldSelection, 120, 2880, 3480, 1800);
    auto *question = new QLabel(QStringLiteral("How many fields do you want for each tab?"), fieldSelection);
    question->setWordWrap(true);
    place(question, 240, 300, 3120, 480);
    const QString fieldCaptions[3] = {QStringLiteral("1 Field"), QStringLiteral("2 Fields"),
                                      QStringLiteral("3 Fields")};
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(fieldCaptions[i], fieldSelection);
        option->setObjectName(QStringLiteral("optField%1").arg(i + 1));
        place(option, 480, 810 + 320 * i, 2400, 300);
        m_fieldOptions[size_t(i)] = option;
    }

    auto *preview = new QGroupBox(QStringLiteral("Preview"), this);
    place(preview, 3720, 120, 3480, 3120);
    m_picture = new QLabel(preview);
    m_picture->setObjectName(QStringLiteral("Image1"));
    // The picture starts at layout 0's spot; UpdatePreviewImage moves it for the chosen layout.
    m_picture->move(twips(LayoutPictureLeft, LayoutPictureTop(0), 0, 0).topLeft());

    auto *tabPreview = new QGroupBox(QStringLiteral("Preview of a Tab Layout"), this);
    place(tabPreview, 3720, 3360, 3480, 1320);
    auto *tabOutline = new QFrame(tabPreview);
    tabOutline->setFrameShape(QFrame::Box);
    place(tabOutline, 660, 300, 1935, 765);
    for (int i = 0; i < 3; ++i) {
        // The boxes are read-only and take no focus, so they only show placement and alignment.
        auto *box = new QLineEdit(QStringLiteral("Field %1").arg(i + 1), tabPreview);
        box->setObjectName(QStringLiteral("txtField%1").arg(i + 1));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        const BoxPlace &p = kPreviewDesign[i];
        place(box, p.left, p.top, p.width, p.height);
        m_previewFields[size_t(i)] = box;
    }

    auto *note = new QLabel(
        QStringLiteral("If the stationery that you want to use is greyed out, please use the Printer Setup Wizard."),
        this);
    note->setWordWrap(true);
    place(note, 120, 4770, 7080, 420);

    auto *printerWizard = new QPushButton(QStringLiteral("&Printer Setup Wizard"), this);
    printerWizard->setObjectName(QStringLiteral("cmdPrtWiz"));
    place(printerWizard, 120, 5280, 2400, 375);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    place(ok, 5040, 5280, 1035, 375);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    place(cancel, 6165, 5280, 1035, 375);

    setFixedSize(twips(0, 0, 7320, 5775).size());

    // Option 0 stands selected as designed; no field option does.
    m_layouts[0]->setChecked(true);
    // These are connected after option 0 is checked, so building fires no handler. Only the option
    // switched on calls a handler.
    for (int i = 0; i < int(m_layouts.size()); ++i)
        connect(m_layouts[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                layoutClicked(int16_t(i));
        });
    for (int i = 0; i < 3; ++i)
        connect(m_fieldOptions[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                fieldOptionClicked(int16_t(i + 1));
        });
    connect(ok, &QPushButton::clicked, this, &PageSetupDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &PageSetupDialog::reject);
    connect(printerWizard, &QPushButton::clicked, this, &PageSetupDialog::printerWizardClicked);

    // InitPageSetup runs after the connections, so checking the loaded options goes through the
    // click handlers. A layout that is already checked, such as 0, emits no toggle. The picture is
    // not loaded yet because the window is hidden.
    LoadFormPosition(this);
    InitPageSetup();
    LoadFontSettings();
}

// Only non-spontaneous show events, those from the program's own show or exec, run activate.
// Spontaneous ones from the window system do not.
void PageSetupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        activate();
}

// The page columns and rows for the current layout are set before the status bar text is built
// from them. The picture then loads, since the window is visible by now.
void PageSetupDialog::activate()
{
    RefreshStatusBar();
    SetPageCols(g_iOptType);
    SetPageRows(g_iOptType);
    UpdateStatusBar(g_sStationeryType, RowsColumnsText(), g_iNoOfFields, g_iCurrentPage, g_iNoOfPages, g_lNoOfTabs);
    UpdatePreviewImage();
}

// Reads the globals and checks the matching options. A layout out of range, or a field count
// outside 1 to 3, leaves those options as they were.
void PageSetupDialog::InitPageSetup()
{
    LoadGlobals();
    if (g_iOptType >= 0 && g_iOptType < int16_t(m_layouts.size()))
        m_layouts[size_t(g_iOptType)]->setChecked(true);
    SelectFieldOption(g_iNoOfFields);
}

void PageSetupDialog::SelectFieldOption(int16_t noOfFields)
{
    if (noOfFields >= 1 && noOfFields <= 3)
        m_fieldOptions[size_t(noOfFields - 1)]->setChecked(true);
}

// A picture that fails to load shows as an empty pixmap, and adjustSize fits the label to it.
// Re-checking an option that is already checked emits no toggle.
void PageSetupDialog::UpdatePreviewImage()
{
    if (g_iOptType < 0 || g_iOptType >= int16_t(m_layouts.size()))
        return;
    // Before the window shows, its activation brings the picture: asking for it twice
    // would put a missing picture's questions to the user twice.
    if (isVisible()) {
        m_picture->move(twips(LayoutPictureLeft, LayoutPictureTop(g_iOptType), 0, 0).topLeft());
        QString file = g_sImagesPath + LayoutPicture(g_iOptType);
        const std::optional<QPixmap> picture = LoadImageFile(file);
        m_picture->setPixmap(picture.value_or(QPixmap()));
        m_picture->adjustSize();
    }
    m_layouts[size_t(g_iOptType)]->setChecked(true);
}

void PageSetupDialog::layoutClicked(int16_t layout)
{
    // When ChooseLayout refuses, neither the picture nor the status bar changes.
    if (!ChooseLayout(layout))
        return;
    UpdatePreviewImage();
    UpdateStatusBar(g_sStationeryType, RowsColumnsText(), g_iNoOfFields, g_iCurrentPage, g_iNoOfPages, g_lNoOfTabs);
}

// With 1 field, box A grows to 645 twips high, from 360 down to 1005, covering both rows. With 2
// fields, B widens to 1815 to fill the second row and C hides. With 3 fields, B is 885 wide and C
// keeps its designed place. Each box's alignment comes from g_aiHorizontalAlignment, and the count
// then goes to ChooseFieldCount.
void PageSetupDialog::fieldOptionClicked(int16_t noOfFields)
{
    QLineEdit *a = m_previewFields[0];
    QLineEdit *b = m_previewFields[1];
    QLineEdit *c = m_previewFields[2];
    const auto setBox = [](QLineEdit *box, const BoxPlace &design, int top, int height, int width, int16_t align) {
        box->setGeometry(twips(design.left, top, width, height));
        box->setAlignment(AlignmentOf(align));
        box->setVisible(true);
    };
    setBox(a, kPreviewDesign[0], 360, noOfFields == 1 ? 645 : 285, kPreviewDesign[0].width, g_aiHorizontalAlignment[0]);
    if (noOfFields >= 2)
        setBox(b, kPreviewDesign[1], 720, 285, noOfFields == 2 ? 1815 : 885, g_aiHorizontalAlignment[1]);
    else
        b->setVisible(false);
    if (noOfFields == 3)
        setBox(c, kPreviewDesign[2], 720, 285, kPreviewDesign[2].width, g_aiHorizontalAlignment[2]);
    else
        c->setVisible(false);
    ChooseFieldCount(noOfFields);
}

// The page setup lives in the globals, so saving it means SaveGlobals.
void PageSetupDialog::SavePageSetup() { SaveGlobals(); }

// The window closes first. The globals are saved both before and after the new grid is loaded and
// the stored setup is read back.
void PageSetupDialog::okClicked()
{
    SavePageSetup();
    closeWindow(QDialog::Accepted);
    LoadNewGridLayout();
    RestoreStoredPageSetup();
    RefreshStatusBar();
    SaveGlobals();
}

// Cancel and Escape both come here. A call while the window is hidden changes nothing. Otherwise
// the rows, columns and status bar are rebuilt from the restored setup.
void PageSetupDialog::reject()
{
    if (!isVisible())
        return;
    closeWindow(QDialog::Rejected);
    // Nothing is stored: the stored choice comes back into memory.
    RestoreStoredPageSetup();
    RefreshStatusBar();
    SetPageCols(g_iOptType);
    SetPageRows(g_iOptType);
    UpdateStatusBar(g_sStationeryType, RowsColumnsText(), g_iNoOfFields, g_iCurrentPage, g_iNoOfPages, g_lNoOfTabs);
}

// The choices are saved before the wizard runs. InitPageSetup then reads back what the wizard left
// and re-checks the options.
void PageSetupDialog::printerWizardClicked()
{
    SaveGlobals();
    ShowPrinterSetupWizard();
    InitPageSetup();
}

void PageSetupDialog::closeWindow(int result)
{
    // Unlike the margin dialog, this window saves its position without checking whether it is
    // visible.
    SaveFormPosition(this);
    QDialog::done(result);
}

void ShowPageSetup(QWidget *parent)
{
    // exec blocks until okClicked or reject ends it, and the dialog is destroyed on return.
    PageSetupDialog window(parent);
    window.exec();
}
