#pragma once

#include "core/DocumentView.h"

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
