/*
 * ProgressTask ties a progress window to a scope: construction shows the text, with a bar or
 * without one, and starts a clock. setText and show refresh the window at once, and show restarts
 * the clock, so it counts from the last value shown. Destruction hides the window when m_hideAtEnd
 * is set and otherwise closes it.
 */
#include "files/Progress.h"

ProgressTask::ProgressTask(const QString &text, int minimum, int maximum, int value) : m_view(ProgressWindow())
{
    m_view.setText(text);
    m_view.setBar(minimum, maximum, value);
    m_view.showAndRefresh();
    m_clock.start();
}

ProgressTask::ProgressTask(const QString &text) : m_view(ProgressWindow())
{
    m_view.setText(text);
    m_view.hideBar();
    m_view.showAndRefresh();
    m_clock.start();
}

ProgressTask::~ProgressTask()
{
    if (m_hideAtEnd)
        m_view.hide();
    else
        m_view.close();
}

void ProgressTask::setText(const QString &text)
{
    m_view.setText(text);
    m_view.refresh();
}

void ProgressTask::show(int value)
{
    m_view.setValue(value);
    m_view.refresh();
    m_clock.restart();
}
