#pragma once

#include "core/DocumentView.h"

#include <QStringList>
#include <functional>

// Stands in for the main window as the logic sees it, installed while it lives: it records
// each close and load of the document window (closes count only while it is loaded) and
// runs what a test gives it to do then, as the real window copies its boxes back on close
// and fits the document on load.
class FakeDocumentView : public DocumentView
{
public:
    explicit FakeDocumentView(bool loadedNow = false) : loaded(loadedNow) { SetDocumentView(this); }
    ~FakeDocumentView() override { SetDocumentView(nullptr); }
    FakeDocumentView(const FakeDocumentView &) = delete;
    FakeDocumentView &operator=(const FakeDocumentView &) = delete;

    bool isDocumentWindowLoaded() const override { return loaded; }
    void unloadDocumentWindow() override
    {
        calls.append(QStringLiteral("unload"));
        if (loaded) {
            ++unloads;
            if (onUnload)
                onUnload();
        }
        loaded = false;
    }
    void loadDocumentWindow() override
    {
        calls.append(QStringLiteral("load"));
        if (onLoad)
            onLoad();
        loaded = true;
        ++loads;
    }

    bool loaded;
    int unloads = 0;
    int loads = 0;
    QStringList calls;
    std::function<void()> onUnload;
    std::function<void()> onLoad;
};
