#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

// Rejects every modal dialog that opens while it lives and records their object names.
class ModalCloser
{
public:
    explicit ModalCloser(int intervalMs = 20)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                closed.append(dialog->objectName());
                dialog->reject();
            }
        });
        m_timer.start(intervalMs);
    }

    QStringList closed;

private:
    QTimer m_timer;
};
