/*
 * Modal dialog that shows two global option flags as check boxes and can reset the printing
 * set-up. Each time the program shows it, it refreshes the status bar, reloads the stored globals
 * and ticks the boxes from g_bAskBeforeDelete and g_bStartWithSetup. OK copies the boxes into
 * those globals and saves them, while Cancel leaves them alone. Every way of closing passes
 * through done, which stores the dialog's position.
 */
#include "core/OptionsDialog.h"
#include "core/GlobalSettings.h"
#include "core/StatusBar.h"
#include "printing/Margins.h"
#include "services/FormPosition.h"
#include "services/MainWindowAccess.h"
#include "services/TwipsLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

OptionsDialog::OptionsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(kObjectName);
    setProperty("tag", QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    auto *options = new QGroupBox(this);
    options->setObjectName(QStringLiteral("Frame1"));
    // Positions and sizes are given in twips and converted by PlaceTwips. A child's coordinates
    // are relative to its group box, so the check boxes sit at 900 and 1380 inside Frame1.
    PlaceTwips(options, 120, 120, 6840, 1980);
    auto *introduction = new QLabel(QStringLiteral("Here are two options that you can set. This will not effect the "
                                                   "running of the program and can be changed at any time."),
                                    options);
    introduction->setObjectName(QStringLiteral("Label1"));
    introduction->setWordWrap(true);
    PlaceTwips(introduction, 120, 180, 6600, 600);
    m_delete = new QCheckBox(QStringLiteral("When I delete a label page, ask me whether I'm sure or not."), options);
    m_delete->setObjectName(QStringLiteral("chkDelete"));
    PlaceTwips(m_delete, 120, 900, 6600, 420);
    m_setup = new QCheckBox(QStringLiteral("Show the page setup screen everytime I start up  Vandrels."), options);
    m_setup->setObjectName(QStringLiteral("chkSetup"));
    PlaceTwips(m_setup, 120, 1380, 6600, 420);

    auto *reset = new QGroupBox(this);
    reset->setObjectName(QStringLiteral("Frame2"));
    PlaceTwips(reset, 120, 2220, 6840, 1560);
    auto *resetButton = new QPushButton(QStringLiteral("&Reset all Defaults"), reset);
    resetButton->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(resetButton, 120, 240, 1800, 375);
    auto *resetNote = new QLabel(QStringLiteral("This opton should only be selected if you changed something and the "
                                                "printing is not working and you are not sure of what you changed. "
                                                "This will reset everything to defaults."),
                                 reset);
    resetNote->setObjectName(QStringLiteral("Label2"));
    resetNote->setWordWrap(true);
    PlaceTwips(resetNote, 2040, 180, 4680, 1260);

    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    PlaceTwips(ok, 4680, 3900, 1035, 375);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    PlaceTwips(cancel, 5925, 3900, 1035, 375);
    // The dialog cannot be resized: its size is the 7080 by 4400 twip rectangle converted to
    // pixels.
    setFixedSize(TwipsRect(0, 0, 7080, 4400).size());

    connect(ok, &QPushButton::clicked, this, &OptionsDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &OptionsDialog::reject);
    connect(resetButton, &QPushButton::clicked, this, &OptionsDialog::resetClicked);

    // Restores the position that an earlier done stored.
    LoadFormPosition(this);
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown or brought back by the user: the boxes start from the stored options.
    if (!event->spontaneous()) {
        RefreshStatusBar();
        LoadGlobals();
        ShowOptions();
    }
}

// OK (accept), Cancel (reject) and the window's close button all end here, so the position is
// saved whatever the outcome.
void OptionsDialog::done(int result)
{
    SaveFormPosition(this);
    QDialog::done(result);
}

void OptionsDialog::ShowOptions()
{
    m_delete->setChecked(g_bAskBeforeDelete);
    m_setup->setChecked(g_bStartWithSetup);
}

void OptionsDialog::ApplyOptions()
{
    g_bAskBeforeDelete = m_delete->isChecked();
    g_bStartWithSetup = m_setup->isChecked();
}

void OptionsDialog::okClicked()
{
    // The boxes must reach the globals before SaveGlobals runs; otherwise it would store the
    // values shown when the dialog opened.
    ApplyOptions();
    SaveGlobals();
    accept();
}

void OptionsDialog::resetClicked()
{
    // Both flags are set true only so that ShowOptions ticks both boxes.
    g_bAskBeforeDelete = true;
    g_bStartWithSetup = true;
    ShowOptions();
    // The ticked boxes count only through OK: in memory the stored options stand again.
    LoadGlobals();
    // Unlike the boxes, margins and form positions are reset here at once, and nothing in Cancel
    // restores them.
    SetDefaultMargins();
    ResetFormPositions();
}

void ShowOptionsPage()
{
    // The dialog lives on the stack over the main window, and exec blocks until it closes.
    OptionsDialog window(MainWindowWidget());
    window.exec();
}
