#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

// What the document-file procedures drive of the progress window: one line of text and a
// bar. The window implements it; tests record the calls instead.
class ProgressView
{
public:
    virtual ~ProgressView() = default;
    virtual void setText(const QString &text) = 0;
    virtual void setBar(int minimum, int maximum, int value) = 0; // and shows the bar
    virtual void hideBar() = 0;
    virtual void setValue(int value) = 0;
    virtual void showAndRefresh() = 0; // modeless
    virtual void refresh() = 0;
    virtual void hide() = 0;
    virtual void close() = 0; // unloads: stores the window's position
};

// The progress window of the program, or the one a test installed; a view that shows
// nothing while the windows layer has installed none.
ProgressView &ProgressWindow();
// nullptr puts the program's window back.
void SetProgressViewForTests(ProgressView *view);
// The windows layer installs the program's window (it may make it on first use).
void InstallProgressWindow(std::function<ProgressView *()> window);

// Drives the progress window through one task. The bar moves at a human rate (at most
// every RefreshMs), not per label: repainting per label would cost more than the work.
class ProgressTask
{
public:
    static constexpr int RefreshMs = 80;

    // Shows the text with the bar from minimum to maximum at value.
    ProgressTask(const QString &text, int minimum, int maximum, int value);
    // Shows the text without a bar.
    explicit ProgressTask(const QString &text);
    ProgressTask(const ProgressTask &) = delete;
    ProgressTask &operator=(const ProgressTask &) = delete;
    ~ProgressTask(); // closes the window unless finish() said otherwise

    void setText(const QString &text);
    void step(int value)
    {
        if (m_clock.elapsed() >= RefreshMs)
            show(value);
    }
    // Ends the task by hiding the window (it stays loaded) instead of closing it.
    void hideAtEnd() { m_hideAtEnd = true; }

private:
    void show(int value);

    ProgressView &m_view;
    QElapsedTimer m_clock;
    bool m_hideAtEnd = false;
};
