#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

// Plays the user through modal windows that open each other: each step waits until the
// named window is the active modal window and then acts on it (clicks its buttons, types).
// Every look is a single-shot timer of its own, so steps run also inside the modal loops
// that earlier steps opened. A script that waits in vain for a window, or meets a window
// that stays open when no step is left, gives up after a while and closes the modal windows
// that are left, so that a failing test ends.
class PageScript
{
public:
    using Action = std::function<void(QDialog *)>;

    explicit PageScript(int patienceMs = 5000) : m_patience(patienceMs) {}
    ~PageScript() { *m_alive = false; }
    PageScript(const PageScript &) = delete;
    PageScript &operator=(const PageScript &) = delete;

    PageScript &on(const QString &window, Action action)
    {
        m_steps.push_back({window, std::move(action)});
        return *this;
    }

    // Starts watching; the steps run once the caller opens the first window.
    void start()
    {
        m_sinceProgress.start();
        arm();
    }

    bool finished() const { return m_steps.empty() && gaveUpAt.isEmpty(); }
    // The window the script waited for in vain, empty when it did not give up.
    QString gaveUpAt;
    // The windows the steps acted on, in order.
    QStringList seen;

private:
    struct Step
    {
        QString window;
        Action action;
    };

    void arm()
    {
        QTimer::singleShot(5, [this, alive = m_alive] {
            if (*alive)
                look();
        });
    }

    void look()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!gaveUpAt.isEmpty()) {
            if (dialog)
                dialog->done(QDialog::Rejected);
        } else if (!m_steps.empty() && dialog && dialog->isVisible()
                   && dialog->objectName() == m_steps.front().window) {
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            seen << step.window;
            m_sinceProgress.restart();
            arm(); // before the action, which may open a modal window of its own
            step.action(dialog);
            return;
        } else if (m_steps.empty() && !dialog) {
            m_sinceProgress.restart();
        } else if (m_sinceProgress.elapsed() > m_patience) {
            // A window that never came, or one that no step expects and that stays open.
            gaveUpAt = m_steps.empty() ? QStringLiteral("nothing, but %1 stayed").arg(dialog->objectName())
                                       : m_steps.front().window;
            m_steps.clear();
        }
        arm();
    }

    std::deque<Step> m_steps;
    int m_patience;
    QElapsedTimer m_sinceProgress;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
