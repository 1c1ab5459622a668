/*
 * A modal worksheet picker. The constructor restores the position, lists the sheets of g_oWorkbook
 * and starts a 30 ms timer. With exactly one sheet the timer makes the pick itself; otherwise a
 * click on an entry stores its text in g_sSelectedSheet and accepts. The first show queues a
 * prompt when the user must choose. Cancel clears g_sSelectedSheet, and done stops the timer and
 * saves the position.
 */
#include "files/SheetChooser.h"

#include "services/FormPosition.h"
#include "files/FileState.h"
#include "platform/MessageBox.h"
#include "platform/WorkbookReader.h"
#include "services/MainWindowAccess.h"
#include "settings/SettingsStore.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

SheetChooser::SheetChooser(QWidget *parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_timer(new QTimer(this))
{
    setObjectName(kObjectName);
    setWindowTitle(QStringLiteral("Select Sheet to Import"));
    setModal(true);
    m_list->setObjectName(QStringLiteral("lstSheets"));
    m_cancel->setObjectName(QStringLiteral("cmsCancel"));
    m_cancel->setAutoDefault(false);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(30);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(320, 240);

    connect(m_list, &QListWidget::itemClicked, this, &SheetChooser::sheetClicked);
    connect(m_list, &QListWidget::itemActivated, this, &SheetChooser::sheetClicked);
    connect(m_cancel, &QPushButton::clicked, this, &SheetChooser::cancelClicked);
    connect(m_timer, &QTimer::timeout, this, &SheetChooser::pickTimerFired);

    LoadFormPosition(this);
    FillSheetList();
    m_timer->start();
}

void SheetChooser::FillSheetList()
{
    m_iSheetCount = 0;
    // Without a workbook the list stays empty and the count stays 0.
    if (g_oWorkbook) {
        for (const QString &name : g_oWorkbook->sheetNames()) {
            ++m_iSheetCount;
            m_list->addItem(name);
        }
    }
    // Zero or several sheets mean no choice is made yet and clear any earlier g_sSelectedSheet; a
    // single sheet counts as chosen already.
    if (m_iSheetCount != 1) {
        g_sSelectedSheet.clear();
        m_bChosen = false;
    } else {
        m_bChosen = true;
    }
}

void SheetChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show queues the prompt; a later show asks nothing.
    if (!m_activated) {
        m_activated = true;
        // After the window is up, so that the prompt stands over it.
        QTimer::singleShot(0, this, &SheetChooser::Activate);
    }
}

void SheetChooser::Activate()
{
    if (m_iSheetCount != 1)
        MsgBox(QStringLiteral("Please select the sheet to import"), Msg::Question, g_sAppName);
}

void SheetChooser::sheetClicked()
{
    const QListWidgetItem *item = m_list->currentItem();
    // With no current item there is nothing to pick, and the window stays open.
    if (!item)
        return;
    g_sSelectedSheet = item->text();
    m_bChosen = true;
    accept();
}

void SheetChooser::cancelClicked()
{
    g_sSelectedSheet.clear();
    reject();
}

void SheetChooser::pickTimerFired()
{
    // With one sheet, each tick selects row 0 and picks it as a click would.
    if (m_iSheetCount == 1) {
        m_list->setCurrentRow(0);
        sheetClicked();
    }
    if (m_bChosen && isVisible()) {
        m_timer->stop();
        accept();
    }
}

void SheetChooser::done(int result)
{
    // The timer is stopped first so that a tick cannot pick again while the window closes.
    m_timer->stop();
    if (isVisible())
        SaveFormPosition(this);
    QDialog::done(result);
}

void InstallSheetChooserWindow()
{
    InstallSheetChooser([] {
        // A new chooser on each call, destroyed when exec returns.
        SheetChooser chooser(MainWindowWidget());
        chooser.exec();
    });
}
