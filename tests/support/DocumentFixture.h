#pragma once

#include "document/LabelDocument.h"

#include <QString>

// Fills the document with `labels` labels whose fields read prefixA + n, prefixB + n and
// prefixC + n (one word each, so that printed texts can be found again).
inline void FillDocument(int labels, const QString &prefixA = QStringLiteral("a"),
                         const QString &prefixB = QStringLiteral("b"), const QString &prefixC = QStringLiteral("c"))
{
    for (TextArray *a : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
        a->redim(1, labels);
    for (int n = 1; n <= labels; ++n) {
        g_asFieldA[n] = prefixA + QString::number(n);
        g_asFieldB[n] = prefixB + QString::number(n);
        g_asFieldC[n] = prefixC + QString::number(n);
    }
    g_lNoOfTabs = labels;
}
