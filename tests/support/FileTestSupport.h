#pragma once

// Fixtures of the open and save tests: a documents folder, a document in memory, a
// document window that only counts (FakeDocumentView), and a progress window that records
// what it was told.

#include "core/GlobalSettings.h"
#include "document/LabelBoxes.h"
#include "document/LabelDocument.h"
#include "files/Progress.h"
#include "platform/FileDialog.h"
#include "support/FakeDocumentView.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// Every call the road makes on the progress window, in order; value steps are counted.
class RecordingProgress final : public ProgressView
{
public:
    RecordingProgress() { SetProgressViewForTests(this); }
    ~RecordingProgress() override { SetProgressViewForTests(nullptr); }

    void setText(const QString &text) override { calls << QStringLiteral("text ") + text; }
    void setBar(int minimum, int maximum, int value) override
    {
        calls << QStringLiteral("bar %1..%2 at %3").arg(minimum).arg(maximum).arg(value);
    }
    void hideBar() override { calls << QStringLiteral("no bar"); }
    void setValue(int) override { ++steps; }
    void showAndRefresh() override { calls << QStringLiteral("show"); }
    void refresh() override {}
    void hide() override { calls << QStringLiteral("hide"); }
    void close() override { calls << QStringLiteral("close"); }

    QStringList calls;
    int steps = 0;
};


// A test's program folder with its documents folder "Tabs/" and a printer set up.
class FilesEnvironment : public TestEnvironment
{
public:
    FilesEnvironment()
    {
        QDir().mkpath(tabs());
        g_sLablesPath = tabs();
        writeIni(QStringLiteral("[Settings]\nPrinter=PDF\nStationery Type=A4\nPage Size=A4\nOptType=0\n"
                                "No Of Fields=3\nAsk before delete=True\nStart with setup=False\n"));
        LoadGlobals();
    }
    QString tabs() const { return programFolder() + QStringLiteral("Tabs/"); }
    QString tab(const QString &name) const { return tabs() + name; }

    ScriptedFileDialogs dialogs;
};

// A document of layout 0 (24 per page) holding the given labels, the rest empty.
inline void makeDocument(const QList<QStringList> &labels, int pages = 1)
{
    g_iLabelsPerPage = 24;
    g_iNoOfPages = int16_t(pages);
    g_iCurrentPage = 1;
    g_lNoOfTabs = 24 * pages;
    g_asFieldA.redim(1, g_lNoOfTabs);
    g_asFieldB.redim(1, g_lNoOfTabs);
    g_asFieldC.redim(1, g_lNoOfTabs);
    for (int i = 0; i < labels.size(); ++i) {
        g_asFieldA[i + 1] = labels[i].value(0);
        g_asFieldB[i + 1] = labels[i].value(1);
        g_asFieldC[i + 1] = labels[i].value(2);
    }
}

// The document's labels as "A|B|C", slot by slot.
inline QStringList documentLabels()
{
    QStringList list;
    for (int i = 1; i <= g_lNoOfTabs; ++i)
        list << g_asFieldA[i] + u'|' + g_asFieldB[i] + u'|' + g_asFieldC[i];
    return list;
}

// The prompts of the boxes shown so far.
inline QStringList prompts(const ScriptedMessages &messages)
{
    QStringList list;
    for (const MsgBoxRecord &box : messages.boxes)
        list << box.prompt;
    return list;
}
