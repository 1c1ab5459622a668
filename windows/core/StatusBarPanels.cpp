#include "core/StatusBarPanels.h"

#include "core/StatusBar.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTimer>

namespace {
StatusBarPanels *g_installed = nullptr;

// A panel of the bar. A text panel keeps the width of the widest text it may hold, whatever
// it shows: a text that grows by a digit lays nothing out again, so the main window is not
// redrawn. Where the window is narrower than all panels together, the page and label panels
// and the platform's indicators give up room alike (their texts are then cut); the
// stationery, tab-type and field panels keep theirs, and the window is never narrower.
class Panel : public QLabel
{
public:
    Panel(bool yields, QWidget *parent) : QLabel(parent), m_yields(yields)
    {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setIndent(0);
        setContentsMargins(3, 0, 3, 0);
    }
    void keepWidthOf(const QStringList &texts)
    {
        for (const QString &text : texts) {
            setText(text);
            m_hint = m_hint.expandedTo(QLabel::sizeHint());
        }
        clear();
    }
    QSize sizeHint() const override { return m_hint.isValid() ? m_hint : QLabel::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        const QSize hint = sizeHint();
        return m_yields ? QSize(0, hint.height()) : hint;
    }

private:
    bool m_yields;
    QSize m_hint;
};
} // namespace

StatusBarPanels::StatusBarPanels(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    for (int i = 0; i < PanelCount; ++i) {
        const int panel = i + 1;
        auto *label = new Panel(panel >= 4, this);
        if (panel <= TextPanelCount) {
            label->keepWidthOf(StatusPanelTexts(panel));
            addWidget(label);
        } else {
            // The indicators and the clock keep themselves, as wide as their texts.
            addPermanentWidget(label);
        }
        label->setObjectName(QStringLiteral("Panel%1").arg(panel));
        m_panels[i] = label;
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
