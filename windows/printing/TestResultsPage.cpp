/*
 * Builds the wizard's last page in twips: four fault rows, each with a mark picture, its text and
 * a Fix button, then a second test print button. Each Fix handler runs its advice or dialog and
 * then ShowMarks, which reloads every row's picture from the marks read through TestPageRowMark,
 * so a mark set inside a dialog shows once the dialog closes. Finish asks whether the margin setup
 * is done and stores the wizard's choices whatever the answer.
 */
#include "printing/TestResultsPage.h"

#include "core/GlobalSettings.h"
#include "platform/MessageBox.h"
#include "printing/PictureLoader.h"
#include "printing/PrinterWizard.h"
#include "printing/PrinterWizardPages.h"
#include "printing/TroubleshootingDialogs.h"
#include "printing/MarginSetupDialog.h"
#include "services/TwipsLayout.h"
#include "settings/SettingsStore.h"

#include <QLabel>
#include <QPushButton>

TestResultsPage::TestResultsPage(QWidget *parent) : PrinterWizardPage(5, QStringLiteral("Printing Wizard ..."), parent)
{
    PlaceText(this, QStringLiteral("Looking at the Test Page, what happened?"), 360, 120, PrinterWizardPageWidth - 720,
              300);
    // image is both the row's index in m_images and the row number its mark is read under; height
    // is the text box's height in twips.
    struct Row { const char *text; const char *button; int image; double height; };
    const Row rows[4] = {
        {"Nothing printed!", "cmdFix2", 4, 360},
        {"It printed upside-down", "cmdFix3", 3, 360},
        {"It printed perpendicular to the lables (eg it printed landscape instead of portriat or vice-versa)",
         "cmdFix4", 2, 600},
        {"The margins are slightly out of alignment", "cmdFix5", 1, 360},
    };
    // Each row starts 240 twips below the last one's text: tops 540, 1140, 1740 and 2580, so top
    // is 3180 after the loop.
    double top = 540;
    for (const Row &row : rows) {
        auto *mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("Image%1").arg(row.image));
        mark->setAlignment(Qt::AlignCenter);
        // The 480-twip square is lifted 60 above the text, so its centre lines up with a 360-high
        // text box: both are centred at 720 for the first row.
        PlaceTwips(mark, 360, top - 60, 480, 480);
        m_images[size_t(row.image)] = mark;
        PlaceText(this, QLatin1String(row.text), 960, top, 4560, row.height);
        auto *fix = new QPushButton(QStringLiteral("Fix ..."), this);
        fix->setObjectName(QLatin1String(row.button));
        fix->setAutoDefault(false);
        PlaceTwips(fix, 5640, top - 30, 1095, 375);
        top += row.height + 240;
    }
    // The handlers look the Fix buttons up by the names given in the table, so the two must match
    // or a button stays unconnected.
    connect(findChild<QPushButton *>(QStringLiteral("cmdFix2")), &QPushButton::clicked, this, [this] {
        NothingPrintedDialog dialog(this);
        dialog.exec();
        ShowMarks();
    });
    connect(findChild<QPushButton *>(QStringLiteral("cmdFix3")), &QPushButton::clicked, this, [this] {
        MsgBox(QStringLiteral("The reason why the labels were printed upside-down is because you fed the paper in "
                              "upside-down.  Please feed it in the opposite way round."),
               Msg::Information, g_sAppName + QStringLiteral(" - Information ..."));
        // This fault needs no dialog: the advice alone ticks row 3, the upside-down row.
        MarkTestPageRow(3, TestPageMark::Tick);
        ShowMarks();
    });
    connect(findChild<QPushButton *>(QStringLiteral("cmdFix4")), &QPushButton::clicked, this, [this] {
        FixedOrientationDialog dialog(this);
        dialog.exec();
        ShowMarks();
    });
    connect(findChild<QPushButton *>(QStringLiteral("cmdFix5")), &QPushButton::clicked, this,
            [this] {
                ShowMarginSetupWindow(this);
                ShowMarks();
            });

    auto *testPrint = new QPushButton(this);
    testPrint->setObjectName(QStringLiteral("cmdTestPrint"));
    testPrint->setIcon(TestPrintIcon());
    testPrint->setIconSize(QSize(32, 32));
    testPrint->setAutoDefault(false);
    // With top at 3180 the print button sits at 3240, and the page body ends at 3960.
    PlaceTwips(testPrint, 360, top + 60, 720, 600);
    PlaceText(this, QStringLiteral("To print another test Page, click the Print button ..."), 1200, top + 240, 4800,
              300);
    connect(testPrint, &QPushButton::clicked, this, [] { PrintWizardTestPage(true); });
    setBodyHeight(int(top) + 780);

    // Next is off and Finish is on and the default button, so Finish is the way on from this page.
    nextButton->setEnabled(false);
    finishButton->setEnabled(true);
    finishButton->setDefault(true);
    // Marks set before the page was built show at once.
    ShowMarks();
}

void TestResultsPage::ShowMarks()
{
    // Rows 1 to 4 are also the indexes into m_images; slot 0 is never read.
    for (int row = 1; row <= 4; ++row) {
        const TestPageMark mark = TestPageRowMark(row);
        QPixmap picture;
        // A row with no mark gets an empty pixmap, which clears a picture shown before; a picture
        // file that fails to load also shows nothing.
        if (mark != TestPageMark::None) {
            QString file = g_sImagesPath
                           + (mark == TestPageMark::Tick ? QStringLiteral("tickk2.gif") : QStringLiteral("cross2.gif"));
            picture = LoadImageFile(file).value_or(QPixmap());
        }
        m_images.at(size_t(row))->setPixmap(picture);
    }
}

void TestResultsPage::finishClicked()
{
    // DefaultButton2 makes No the default, so Enter alone does not finish; the answer stays in
    // g_iFinishResponse.
    g_iFinishResponse = int16_t(MsgBox(QStringLiteral("Did you finish the margin setup?"),
                                       Msg::Exclamation | Msg::YesNo | Msg::DefaultButton2, g_sAppName));
    // Any answer but Yes opens the margin setup again and keeps this page open.
    if (g_iFinishResponse != Msg::Yes) {
        ShowMarginSetupWindow(this);
        ShowMarks();
    } else
        leave(Action::Finished);
    // Runs after both branches, so the choices are stored whether or not the page was left.
    StoreWizardChoices();
}
