#pragma once

#include <QApplication>

// The application object of the program. A std::bad_alloc that an event handler lets out
// (every road that keeps a document catches its own first) is caught here, once, where
// event delivery begins: the user gets the memory message and the program goes on with the
// next event. Left to Qt, the exception would end the program and every unsaved label.
class VandrelApplication : public QApplication
{
    Q_OBJECT

public:
    VandrelApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // False when the thread that paints large fills could not be started (memory too short
    // for its stack): the first such fill would wait for it forever.
    bool threadsStarted() const { return m_threadsStarted; }

private:
    bool m_threadsStarted = false;
};
