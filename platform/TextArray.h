#pragma once

#include "platform/RuntimeError.h"

#include <QList>
#include <QString>

// An array of texts with explicit bounds, as the document keeps its labels (1 to N).
// An index outside the bounds is the subscript error 9, never an out-of-range access.
class TextArray
{
public:
    TextArray() = default; // no elements: the array does not exist yet
    TextArray(int lower, int upper) { redim(lower, upper); }

    // Re-creates the array with the bounds, every element empty.
    void redim(int lower, int upper)
    {
        m_lower = lower;
        m_items = QList<QString>(qMax(0, upper - lower + 1));
    }
    // Changes the upper bound keeping the elements that stay.
    void redimPreserve(int upper) { m_items.resize(qMax(0, upper - m_lower + 1)); }
    void clear() { m_items.clear(); m_lower = 1; }

    bool exists() const { return !m_items.isEmpty(); }
    int lower() const { return m_lower; }
    int upper() const { return m_lower + int(m_items.size()) - 1; }
    int size() const { return int(m_items.size()); }
    bool contains(int i) const { return i >= m_lower && i <= upper(); }

    QString &operator[](int i) { check(i); return m_items[i - m_lower]; }
    const QString &operator[](int i) const { check(i); return m_items[i - m_lower]; }

    friend bool operator==(const TextArray &, const TextArray &) = default;

private:
    void check(int i) const
    {
        if (!contains(i))
            throw RuntimeError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    }

    int m_lower = 1;
    QList<QString> m_items;
};
