#pragma once

#include <Qt>
#include <cstdint>

// The alignment codes of the field styles as a text alignment: horizontal 0 left, 1 right,
// 2 centre; vertical 0 top, 1 middle, 2 bottom. Any other code is left, or middle.
inline Qt::Alignment AlignmentOf(int16_t horizontal, int16_t vertical = 1)
{
    Qt::Alignment alignment;
    switch (horizontal) {
    case 1: alignment = Qt::AlignRight; break;
    case 2: alignment = Qt::AlignHCenter; break;
    default: alignment = Qt::AlignLeft; break;
    }
    switch (vertical) {
    case 0: return alignment | Qt::AlignTop;
    case 2: return alignment | Qt::AlignBottom;
    default: return alignment | Qt::AlignVCenter;
    }
}
