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

    // An array that keeps room for this many elements once it exists, so that growing
    // it up to there never moves it (the document's label arrays grow page by page).
    struct Capacity { int elements; };
    explicit TextArray(Capacity capacity) : m_minCapacity(capacity.elements) {}

    // Re-creates the array with the bounds, every element empty.
    void redim(int lower, int upper)
    {
        m_lower = lower;
        m_items.clear();
        resizeTo(upper - lower + 1);
    }
    // Changes the upper bound keeping the elements that stay.
    void redimPreserve(int upper) { resizeTo(upper - m_lower + 1); }
    void clear() { m_items.clear(); m_lower = 1; }
    // Makes room for this many elements without changing any, so that a change that needs
    // them runs out of memory (std::bad_alloc) before it begins.
    void reserve(int elements)
    {
        if (elements > 0 && m_items.capacity() < qMax(elements, m_minCapacity))
            m_items.reserve(qMax(elements, m_minCapacity));
    }

    bool exists() const { return !m_items.isEmpty(); }
    int lower() const { return m_lower; }
    int upper() const { return m_lower + int(m_items.size()) - 1; }
    int size() const { return int(m_items.size()); }
    bool contains(int i) const { return i >= m_lower && i <= upper(); }

    QString &operator[](int i) { check(i); return m_items[i - m_lower]; }
    const QString &operator[](int i) const { check(i); return m_items[i - m_lower]; }

    friend bool operator==(const TextArray &a, const TextArray &b)
    {
        return a.m_lower == b.m_lower && a.m_items == b.m_items;
    }

private:
    void resizeTo(int n)
    {
        n = qMax(0, n);
        reserve(n);
        m_items.resize(n);
    }

    void check(int i) const
    {
        if (!contains(i))
            throw RuntimeError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    }

    int m_lower = 1;
    int m_minCapacity = 0;
    QList<QString> m_items;
};
