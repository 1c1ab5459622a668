/*
 * Decides which progress view the document-file procedures drive, and runs one task on it.
 * ProgressWindow prefers a test view, then the installed window's factory, then a view that does
 * nothing. Each ProgressTask binds to that choice once, when it is constructed. The task's clock
 * starts when the window is first shown and restarts on each value shown, so step repaints only
 * after RefreshMs have passed.
 */
#include "files/Progress.h"

namespace {

// Stands in while no window is installed.
class NoProgress final : public ProgressView
{
public:
    void setText(const QString &) override {}
    void setBar(int, int, int) override {}
    void hideBar() override {}
    void setValue(int) override {}
    void showAndRefresh() override {}
    void refresh() override {}
    void hide() override {}
    void close() override {}
};

ProgressView *g_testView = nullptr;
std::function<ProgressView *()> &installedWindow()
{
    static std::function<ProgressView *()> installed; // made on first use, whatever the order of static objects
    return installed;
}

} // namespace

ProgressView &ProgressWindow()
{
    if (g_testView)
        return *g_testView;
    static NoProgress none;
    // The installed factory runs on every call, so it can answer with a different window each
    // time; a null answer falls back to the silent view.
    ProgressView *window = installedWindow() ? installedWindow()() : nullptr;
    return window ? *window : none;
}

void SetProgressViewForTests(ProgressView *view) { g_testView = view; }

void InstallProgressWindow(std::function<ProgressView *()> window) { installedWindow() = std::move(window); }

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
    // Hiding keeps the window loaded, while closing unloads it and stores its position.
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
