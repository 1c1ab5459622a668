#pragma once

class QWidget;

// A start's write may wait for another program's lock: the user then looks at the start's
// window drawn, with a busy cursor over it, never at a window that is not drawn yet. While
// it is drawn, the window system's other events (a key, a click, a close) wait for the event
// loop: the program's loop may not run yet, and a close handled before it would be lost.
class DrawnAndBusy
{
public:
    explicit DrawnAndBusy(QWidget *window);
    ~DrawnAndBusy();
    DrawnAndBusy(const DrawnAndBusy &) = delete;
    DrawnAndBusy &operator=(const DrawnAndBusy &) = delete;

private:
    QWidget *m_window;
};
