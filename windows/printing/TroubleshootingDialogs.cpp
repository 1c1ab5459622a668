/*
 * Builds the test page's troubleshooting dialogs on one base that fixes their size in twips,
 * restores and saves their window position under their tag, and refreshes the status bar when they
 * are shown. Each dialog button either shows advice and leaves the dialog open, or closes it and
 * records a tick or cross for a test-page row through MarkTestPageRow. The caller can read those
 * marks as soon as exec returns.
 */
#include "printing/TroubleshootingDialogs.h"

#include "core/GlobalSettings.h"
#include "core/StatusBar.h"
#include "platform/MessageBox.h"
#include "printing/PrinterWizard.h"
#include "services/FormPosition.h"
#include "services/TwipsLayout.h"
#include "settings/SettingsStore.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {

const QString kInformationTitle = QStringLiteral(" - Information ...");

// Every dialog button is 1095 by 375 twips; autoDefault is off, so Enter goes only to the button
// made default.
QPushButton *button(QDialog *parent, const char *name, const char *caption, double left, double top)
{
    auto *b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    PlaceTwips(b, left, top, 1095, 375);
    return b;
}

// Advice boxes take the app name followed by kInformationTitle as their title.
void information(const QString &advice) { MsgBox(advice, Msg::Information, g_sAppName + kInformationTitle); }

} // namespace

TroubleshootingDialog::TroubleshootingDialog(QLatin1StringView name, const char *caption, const char *tag,
                                             int widthTwips, int heightTwips, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(QLatin1String(caption));
    // The tag is the key FormTag uses for the stored position, so two dialogs with the same tag
    // would share one position.
    setProperty("tag", QLatin1String(tag));
    setModal(true);
    // The size is fixed before LoadFormPosition, which centres the window by its current size when
    // no position is stored.
    setFixedSize(TwipsRect(0, 0, widthTwips, heightTwips).size());
    LoadFormPosition(this);
}

void TroubleshootingDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; only
    // shows asked for by the program refresh the status bar.
    if (!event->spontaneous())
        RefreshStatusBar();
}

void TroubleshootingDialog::done(int result)
{
    // Saving only while visible stops a dialog closed before it was shown from storing a position.
    // Escape and the close box also arrive here through reject, so they save the position but set
    // no mark.
    if (isVisible())
        SaveFormPosition(this);
    QDialog::done(result);
}

NothingPrintedDialog::NothingPrintedDialog(QWidget *parent)
    : TroubleshootingDialog(kObjectName, "Nothing Printed ...", "Fix1", 6480, 3000, parent)
{
    PlaceText(this,
         QStringLiteral("There are several possible reasons why nothing printed. First try the following test and if "
                        "you are unsuccessful , you should contact your network technician, who will be able to assist "
                        "you."),
         240, 240, 6000, 900);
    PlaceText(this,
         QStringLiteral("Open Word (or your usual word processor) and try to print to the same printer that you tried "
                        "now !"),
         240, 1200, 6000, 600);
    PlaceText(this, QStringLiteral("Did the document print Ok ?"), 240, 1920, 6000, 300);
    QPushButton *yes = button(this, "cmdYes", "&Yes", 240, 2400);
    QPushButton *no = button(this, "cmdNo", "&No", 1455, 2400);
    QPushButton *ok = button(this, "cmdOk", "&Ok", 5145, 2400);
    ok->setDefault(true);
    // Yes and No only give advice; the dialog stays open until OK.
    connect(yes, &QPushButton::clicked, this, [] {
        information(QStringLiteral(
            "This means that Vandrels is having trouble reading your printer drivers. You should try to use a "
            "different stationary settings in the wizard. If you are still having problems you should ask your network "
            "administrator to help you, after which you can contact Brentoak for technicial support."));
    });
    connect(no, &QPushButton::clicked, this, [] {
        information(QStringLiteral(
            "Well it is best now to call your network technician who will be able to fix your printing problem !"));
    });
    // done does not return control to exec's caller until this handler has finished, so row 4 is
    // ticked before the caller's ShowMarks runs.
    connect(ok, &QPushButton::clicked, this, [this] {
        done(QDialog::Accepted);
        MarkTestPageRow(4, TestPageMark::Tick);
    });
}


FixedOrientationDialog::FixedOrientationDialog(QWidget *parent)
    : TroubleshootingDialog(kObjectName, "Fixed Orientation ...", "Fix2", 6480, 3120, parent)
{
    PlaceText(this,
         QStringLiteral("The most probable reason why the test page printed Portriat instead of Landscape is "
                        "because you fed it incorrectly.  To correct this, please select one of the following "
                        "options:"),
         240, 240, 6000, 900);
    // Both radio buttons share this parent, so Qt makes them one exclusive group; neither is
    // checked at first.
    auto *first = new QRadioButton(QStringLiteral("1. "), this);
    first->setObjectName(QStringLiteral("Opt1"));
    PlaceTwips(first, 240, 1260, 600, 300);
    PlaceText(this,
         QStringLiteral("I want to continue to fed the paper the same way I just have and VANDREL must work out how to "
                        "print correctly."),
         840, 1260, 5400, 600);
    auto *second = new QRadioButton(QStringLiteral("2. I will feed the paper in  Landscape."), this);
    second->setObjectName(QStringLiteral("Option2"));
    PlaceTwips(second, 240, 1980, 6000, 300);
    QPushButton *ok = button(this, "cmdOk", "&Ok", 3930, 2520);
    QPushButton *cancel = button(this, "cmdCancel", "&Cancel", 5145, 2520);
    ok->setDefault(true);
    // OK ticks row 2, the orientation row, and Cancel crosses it; Escape or the close box leaves
    // the row's mark as it was.
    connect(ok, &QPushButton::clicked, this, [this] {
        done(QDialog::Accepted);
        MarkTestPageRow(2, TestPageMark::Tick);
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        done(QDialog::Rejected);
        MarkTestPageRow(2, TestPageMark::Cross);
    });
}

