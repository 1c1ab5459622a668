/*
 * A modeless progress window without a caption: one label and a bar in a raised panel, shown
 * without taking focus. The work sets the text with setText, the bar with setBar or hideBar and
 * the position with setValue, then calls showAndRefresh or refresh so the window is painted while
 * the work runs on. The saved position is restored on the first show after construction or after
 * close, and close saves it again; hide keeps it. InstallProgressWindowWidget hands out one shared
 * window, made on the first request.
 */
#include "files/ProgressWindowWidget.h"

#include "services/FormPosition.h"
#include "services/MainWindowAccess.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressWindowWidget::ProgressWindowWidget(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_label(new QLabel(this)), m_bar(new QProgressBar(this))
{
    setObjectName(kObjectName);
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

void ProgressWindowWidget::setText(const QString &text) { m_label->setText(text); }

void ProgressWindowWidget::setBar(int minimum, int maximum, int value)
{
    // A maximum below the minimum collapses the range: setBar(10, 4, 10) gives the range 10..10.
    m_bar->setRange(minimum, qMax(minimum, maximum));
    m_bar->setValue(value);
    m_bar->setVisible(true);
}

void ProgressWindowWidget::hideBar() { m_bar->setVisible(false); }

void ProgressWindowWidget::setValue(int value) { m_bar->setValue(value); }

void ProgressWindowWidget::showAndRefresh()
{
    if (!m_loaded) {
        LoadFormPosition(this);
        m_loaded = true;
    }
    QWidget::show();
    refresh();
}

void ProgressWindowWidget::refresh()
{
    repaint();
    // The work runs on the only thread: let the window system map and paint the window,
    // but take no input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Unlike close, hide leaves m_loaded set, so the next show keeps the window where it is.
void ProgressWindowWidget::hide() { QWidget::hide(); }

void ProgressWindowWidget::close()
{
    if (m_loaded)
        SaveFormPosition(this);
    m_loaded = false;
    QWidget::hide();
}

void InstallProgressWindowWidget()
{
    InstallProgressWindow([]() -> ProgressView * {
        // Without a window system (a program without widgets) nothing is shown.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return nullptr;
        static ProgressWindowWidget *window = nullptr;
        if (!window) {
            window = new ProgressWindowWidget(MainWindowWidget());
            // Once the window is destroyed, the next request builds a new one.
            QObject::connect(window, &QObject::destroyed, [] { window = nullptr; });
        }
        return window;
    });
}
