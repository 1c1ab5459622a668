/*
 * Tests PageListFitsDocument, which checks parsed QPageRanges against the number of sheets the
 * document has. A list reaching past the last sheet returns false and shows one Information box
 * giving the count grouped by thousands, with "page" singular for 1. A list inside the document
 * returns true and shows no box.
 */
#include "platform/MessageBox.h"
#include "printing/PageList.h"
#include "support/TestEnvironment.h"

#include <QPageRanges>
#include <QTest>

class TestPageList : public QObject
{
    Q_OBJECT

private slots:
    // A list naming a sheet past the document's last is refused with the number of pages, grouped
    // by thousands; a list within the document passes without a word.
    void pagesTheDocumentHas_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QString>("message"); // empty: the list passes
        QTest::newRow("2,1400 of 1,365") << "2,1400" << 1365 << "This document has 1,365 pages.";
        QTest::newRow("1400 of 1,365") << "1400" << 1365 << "This document has 1,365 pages.";
        QTest::newRow("1-1400 of 1,365") << "1-1400" << 1365 << "This document has 1,365 pages.";
        QTest::newRow("1366 of 1,365") << "1366" << 1365 << "This document has 1,365 pages.";
        QTest::newRow("2 of 1") << "2" << 1 << "This document has 1 page.";
        QTest::newRow("4-5 of 3") << "1,4-5" << 3 << "This document has 3 pages.";
        QTest::newRow("1-1365 of 1,365") << "1-1365" << 1365 << "";
        QTest::newRow("2,1365 of 1,365") << "2,1365" << 1365 << "";
        QTest::newRow("1 of 1") << "1" << 1 << "";
    }
    void pagesTheDocumentHas()
    {
        QFETCH(QString, list);
        QFETCH(int, sheets);
        QFETCH(QString, message);
        TestEnvironment env;
        const QPageRanges pages = QPageRanges::fromString(list);
        // Guards that each list parses, so a refusal comes from the sheet count and not from bad
        // input.
        QVERIFY(!pages.isEmpty());
        QCOMPARE(PageListFitsDocument(pages, sheets), message.isEmpty());
        // Exactly one box on refusal and none when the list fits.
        QCOMPARE(env.messages.boxes.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(env.messages.boxes[0].prompt, message);
            QCOMPARE(env.messages.boxes[0].style, int(Msg::Information));
        }
    }
};

QTEST_MAIN(TestPageList)
#include "tst_pagelist.moc"
