/*
 * Builds the modal about dialog from widgets placed at fixed twip positions: a painted emblem, the
 * program's title and version, a rule, fixed text labels, and Ok and System Info buttons. The
 * saved position is restored during construction and stored again in done, which every way of
 * closing passes through. ShowAboutBox runs one instance on the stack over the main window until
 * it closes.
 */
#include "core/AboutBox.h"
#include "core/SystemInfo.h"
#include "platform/Application.h"
#include "services/FormPosition.h"
#include "services/MainWindowAccess.h"
#include "services/TwipsLayout.h"
#include "settings/SettingsStore.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The program's emblem: an index tab on a divider.
QPixmap emblem(int size)
{
    // Draws on a transparent square. The body runs from 10% to 90% across and from 30% to 90%
    // down. The tab runs from 55% to 85% across, and its bottom edge meets the body's top at 30%.
    // For size 40 that gives a body of (4, 12, 32, 24) and a tab of (22, 4, 12, 8).
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 60, 110), 2));
    painter.setBrush(QColor(235, 240, 250));
    painter.drawRect(QRectF(size * 0.1, size * 0.3, size * 0.8, size * 0.6));
    painter.setBrush(QColor(250, 200, 60));
    painter.drawRect(QRectF(size * 0.55, size * 0.1, size * 0.3, size * 0.2));
    return picture;
}

// Each caption wraps inside its twip box rather than running past the dialog's edge; callers keep
// the pointer when they fill the text later.
QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    PlaceTwips(l, left, top, width, height);
    return l;
}

} // namespace

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(kObjectName);
    setProperty("tag", QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About MyApp"));
    setModal(true);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    PlaceTwips(image, 240, 240, 720, 720);
    // The pixmap takes its size from the label's width after PlaceTwips has set it, so the emblem
    // fills the square label exactly.
    image->setPixmap(emblem(image->width()));

    QLabel *title = label(this, "lblTitle", QString(), 1200, 240, 4200, 360);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    QLabel *version = label(this, "lblVersion", QString(), 1200, 660, 4200, 285);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    PlaceTwips(line, 240, 1140, 5160, 30);
    label(this, "lblAbout", QStringLiteral("BRENTOAK Customer Care"), 240, 1260, 5160, 285);
    label(this, "Label6", QStringLiteral("Please contact us should you require any assistance."), 240, 1560, 5160, 285);
    // Contact lines of this program.
    label(this, "Label2", QStringLiteral("Vandrels prints index-tab labels on A4 and DL stationery."), 240, 1920, 5160,
          285);
    label(this, "Label3", QStringLiteral("Help: press F1 in the main window."), 240, 2220, 5160, 285);
    label(this, "Label4", QStringLiteral("Settings: Vandrels.ini in the program folder."), 240, 2520, 5160, 285);
    label(this, "Label5", QStringLiteral("Support: ask whoever installed Vandrels for you."), 240, 2820, 5160, 285);

    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    PlaceTwips(ok, 4080, 3300, 1320, 375);
    auto *sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    PlaceTwips(sysInfo, 2640, 3300, 1320, 375);
    // The fixed 5640 × 3840 twip size leaves a margin below the buttons, whose bottom edge lies at
    // 3300 + 375 = 3675 twips.
    setFixedSize(TwipsRect(0, 0, 5640, 3840).size());

    connect(ok, &QPushButton::clicked, this, &AboutBox::accept);
    connect(sysInfo, &QPushButton::clicked, this, [] { StartSysInfo(); });

    LoadFormPosition(this);
    version->setText(QStringLiteral("Version number:%1.%2.%3").arg(App::Major).arg(App::Minor).arg(App::Revision));
    title->setText(g_sAppName);
}

// Ok, Escape and the window's close all end in done, so the position is saved however the box
// closes.
void AboutBox::done(int result)
{
    SaveFormPosition(this);
    QDialog::done(result);
}

void ShowAboutBox()
{
    AboutBox window(MainWindowWidget());
    window.exec();
}
