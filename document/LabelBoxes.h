#pragma once

#include <QList>
#include <QString>
#include <optional>

// What the copy-back reads of the document window: its label boxes. The document window
// implements it; tests use a fake page of boxes.
class LabelBoxes
{
public:
    virtual ~LabelBoxes() = default;
    // Indexes of the "TextA1" boxes other than the hidden template 0, in control order.
    virtual QList<int> labelBoxIndexes() const = 0;
    // Text of box TextA<field>(index), field 1 to 3; nullopt when there is no such box.
    virtual std::optional<QString> boxText(int field, int index) const = 0;
};

// The close/load pattern of every page operation goes through the document window's
// host, which the main window installs: unloading copies the boxes back (SaveLabels),
// loading builds the boxes of the current page.
class DocumentWindowHost
{
public:
    virtual ~DocumentWindowHost() = default;
    virtual bool isDocumentWindowLoaded() const = 0;
    virtual void unloadDocumentWindow() = 0;
    virtual void loadDocumentWindow() = 0;
};

void SetDocumentWindowHost(DocumentWindowHost *host);
DocumentWindowHost *GetDocumentWindowHost();
// No-ops without a host.
void UnloadDocumentWindow();
void LoadDocumentWindow();
