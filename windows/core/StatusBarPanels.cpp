#include "core/StatusBarPanels.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTimer>

namespace {
StatusBarPanels *g_installed = nullptr;
}

StatusBarPanels::StatusBarPanels(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    for (int i = 0; i < PanelCount; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        m_panels[i] = label;
        // The text panels share the width whatever they say: a text that grows by a digit
        // must not lay the bar out again, nor widen the main window and redraw all of it.
        // The indicators and the clock stay narrow.
        if (i < 5) {
            label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
            addWidget(label, 1);
        } else {
            addPermanentWidget(label);
        }
    }
    m_panels[5]->setText(QStringLiteral("CAPS"));
    m_panels[6]->setText(QStringLiteral("NUM"));

    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &StatusBarPanels::updateClock);
    m_clock->start(1000);
    updateClock();
}

StatusBarPanels::~StatusBarPanels()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void StatusBarPanels::setPanelText(int panel, const QString &text)
{
    if (panel >= 1 && panel <= PanelCount)
        m_panels[panel - 1]->setText(text);
}

QString StatusBarPanels::panelText(int panel) const
{
    return panel >= 1 && panel <= PanelCount ? m_panels[panel - 1]->text() : QString();
}

void StatusBarPanels::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    m_panels[7]->setText(locale.toString(now.time(), QLocale::ShortFormat));
    m_panels[8]->setText(locale.toString(now.date(), QLocale::ShortFormat));
}

void InstallStatusBar(StatusBarPanels *bar) { g_installed = bar; }
void UninstallStatusBar() { g_installed = nullptr; }
StatusBarPanels *InstalledStatusBar() { return g_installed; }
