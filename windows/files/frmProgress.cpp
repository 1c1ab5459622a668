/*
 * A captionless progress window of one text line and a bar, shown over the main window without
 * taking focus or input. Callers set the text and the bar, then call showAndRefresh or refresh so
 * the window is painted even though the work keeps the thread. The first show since construction
 * or since close restores the saved position, and close saves it; hide does neither.
 * InstallProgressWindowWidget registers a factory that reuses one window.
 */
#include "files/frmProgress.h"

#include "services/FormPosition.h"
#include "services/MainWindowAccess.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmProgress::frmProgress(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_label(new QLabel(this)), m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmProgress"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    // Without a caption the window draws its own edge.
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    auto *inner = new QVBoxLayout(panel);
    inner->addWidget(m_label);
    inner->addWidget(m_bar);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    resize(420, 80);
}

void frmProgress::setText(const QString &text) { m_label->setText(text); }

void frmProgress::setBar(int minimum, int maximum, int value)
{
    // A maximum below the minimum is raised to it, so the range is never inverted: (5, 2, 5) gives
    // 5..5.
    m_bar->setRange(minimum, qMax(minimum, maximum));
    m_bar->setValue(value);
    m_bar->setVisible(true);
}

void frmProgress::hideBar() { m_bar->setVisible(false); }

void frmProgress::setValue(int value) { m_bar->setValue(value); }

void frmProgress::showAndRefresh()
{
    if (!m_loaded) {
        LoadFormPosition(this);
        m_loaded = true;
    }
    QWidget::show();
    // Painting right after show lets the window appear before the work goes on.
    refresh();
}

void frmProgress::refresh()
{
    repaint();
    // The work runs on the only thread: let the window system map and paint the window,
    // but take no input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmProgress::hide() { QWidget::hide(); }

void frmProgress::close()
{
    if (m_loaded)
        SaveFormPosition(this);
    // Clearing m_loaded makes the next showAndRefresh restore the saved position again.
    m_loaded = false;
    QWidget::hide();
}

void InstallProgressWindowWidget()
{
    InstallProgressWindow([]() -> ProgressView * {
        // Without a window system (a program without widgets) nothing is shown.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return nullptr;
        // Shared by every call and reset to null on destruction, so a later call builds a fresh
        // window.
        static frmProgress *window = nullptr;
        if (!window) {
            window = new frmProgress(MainWindow());
            QObject::connect(window, &QObject::destroyed, [] { window = nullptr; });
        }
        return window;
    });
}
