#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

// Acts on the modal dialogs that open while it lives, one step per dialog shown, in order.
// A dialog left open by its step gets no second step; when the steps run out, every
// further dialog is rejected. The object names of the dialogs met are recorded.
class ModalScript
{
public:
    using Step = std::function<void(QDialog &)>;

    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_current)
                return;
            m_current = dialog;
            met.append(dialog->objectName());
            if (m_steps.isEmpty()) {
                dialog->reject();
                return;
            }
            const Step step = m_steps.takeFirst();
            step(*dialog);
        });
        m_timer.start(20);
    }

    QStringList met;

private:
    QList<Step> m_steps;
    QPointer<QDialog> m_current;
    QTimer m_timer;
};

template<typename T> T *Child(QWidget &window, const QString &name)
{
    T *widget = window.findChild<T *>(name);
    if (!widget)
        qFatal("no child %s in %s", qPrintable(name), qPrintable(window.objectName()));
    return widget;
}
