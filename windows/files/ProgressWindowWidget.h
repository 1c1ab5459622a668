#pragma once

#include "files/Progress.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The progress window of the document files: a small window without caption, one line of
// text and a bar. Modeless; it never takes the input.
class ProgressWindowWidget : public QWidget, public ProgressView
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"frmProgress"};

    explicit ProgressWindowWidget(QWidget *parent = nullptr);

    void setText(const QString &text) override;
    void setBar(int minimum, int maximum, int value) override;
    void hideBar() override;
    void setValue(int value) override;
    void showAndRefresh() override;
    void refresh() override;
    void hide() override;
    void close() override;

    QLabel *label() const { return m_label; }

private:
    QLabel *m_label;
    QProgressBar *m_bar;
    bool m_loaded = false; // its position was restored since it was last closed
};

// Installs the window (made on first use, over the main window) as the progress window of
// the document files.
void InstallProgressWindowWidget();
