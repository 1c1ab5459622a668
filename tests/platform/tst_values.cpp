/*
 * Checks the value helpers. IsNumeric accepts decimal text with an optional sign, point and
 * exponent, padded only by blanks. ToInt16 and ToInt32 round halves to the even neighbour and give
 * an empty result on overflow. CInt converts text and raises RuntimeError with Overflow or
 * TypeMismatch. Trim, LTrim and RTrim strip blanks and leave tabs alone.
 */
#include "platform/RuntimeError.h"
#include "platform/Values.h"

#include <QTest>

class TestValues : public QObject
{
    Q_OBJECT
private slots:
    // Plain decimal notation only. Digits may stand on either side of the point, but at least one
    // is needed, and an exponent letter needs digits after it.
    void numericText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("integer") << "42" << true;
        QTest::newRow("blanks around") << " 7 " << true;
        QTest::newRow("signed decimal") << "-3.25" << true;
        QTest::newRow("leading point") << ".5" << true;
        QTest::newRow("trailing point") << "5." << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("signed exponent") << "2.5E-2" << true;
        // Hex, "nan", "inf" and a decimal comma are rejected, even though some general-purpose
        // number parsers accept them.
        QTest::newRow("hex") << "0x10" << false;
        QTest::newRow("nan") << "nan" << false;
        QTest::newRow("inf") << "inf" << false;
        QTest::newRow("decimal comma") << "1,5" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("point only") << "." << false;
        QTest::newRow("bare exponent") << "1e" << false;
        // Only the blank character counts as padding, so a tab makes the text non-numeric.
        QTest::newRow("tab is not a blank") << "\t7" << false;
        QTest::newRow("word") << "True" << false;
        QTest::newRow("inner blank") << "1 2" << false;
    }
    void numericText()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(IsNumeric(text), numeric);
    }

    // Ties at .5 go to the even neighbour in both directions, so 0.5 gives 0 and -2.5 gives -2.
    // The value 2.51 is no tie and rounds up. The last two rows are the 16-bit limits themselves.
    void roundsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.51") << 2.51 << 3;
        QTest::newRow("max") << 32767.0 << 32767;
        QTest::newRow("min") << -32768.0 << -32768;
    }
    void roundsHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        // All three conversions must agree. CInt gets the value as text with 17 significant
        // digits, so the text parses back to exactly the same double.
        QCOMPARE(int(*ToInt16(value)), expected);
        QCOMPARE(int(*ToInt32(value)), expected);
        QCOMPARE(int(CInt(QString::number(value, 'g', 17))), expected);
    }

    void reportsOverflow()
    {
        // 32767.5 is a tie that rounds to the even 32768, one past the 16-bit maximum. Likewise
        // -32768.6 rounds to -32769.
        QVERIFY(!ToInt16(32767.5));
        QVERIFY(!ToInt16(40000));
        QVERIFY(!ToInt16(-32768.6));
        // 40000 fits in 32 bits but not in 16. 3e9 is past the 32-bit maximum of about 2.1e9.
        QVERIFY(ToInt32(40000));
        QVERIFY(!ToInt32(3e9));
        try {
            // CInt keeps to the 16-bit range, so 40000 must raise Overflow. Reaching QFAIL means
            // nothing was thrown.
            CInt(QStringLiteral("40000"));
            QFAIL("no overflow reported");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number, ErrorNumber::Overflow);
        }
        try {
            // Text that is not a number raises TypeMismatch rather than Overflow.
            CInt(QStringLiteral("abc"));
            QFAIL("no type mismatch reported");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number, ErrorNumber::TypeMismatch);
        }
    }

    void trimsBlanksOnly()
    {
        // Inner blanks stay; only those at the ends go.
        QCOMPARE(Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
        // Tabs are not blanks, so the text comes back unchanged.
        QCOMPARE(Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
        QCOMPARE(LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
        QCOMPARE(RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
    }
};

QTEST_APPLESS_MAIN(TestValues)
#include "tst_values.moc"
