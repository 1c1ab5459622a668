#pragma once

#include <cmath>
#include <cstdint>

// A document holds fewer labels than this: label numbers and page counts are 16-bit.
constexpr int32_t kLabelLimit = 32767;

// The pages that labels fill: the nearest whole number to labels / per page + 0.49, a half
// to the even neighbour. Every page count of the document is made this way.
inline double PageCountOf(double labels, int32_t labelsPerPage)
{
    return std::nearbyint(labels / labelsPerPage + 0.49);
}
