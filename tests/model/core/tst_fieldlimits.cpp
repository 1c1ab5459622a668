/*
 * Checks FitEditToLimit, which gets a box's text before and after an edit, the caret after it and
 * a length limit. It answers nothing when the edit may stand, or else the text and caret the box
 * should hold instead. Each table row gives the edit as a place, a count of replaced characters
 * and the text put in. edited() turns that into what a line edit would show, and the answer is
 * compared with the row's expectation.
 */
#include "core/FieldLimits.h"

#include <QTest>
#include <optional>

// Lets the optional result be a QTest data column; an empty value in a row means the edit is
// expected to stand as it is.
Q_DECLARE_METATYPE(std::optional<BoxEdit>)

namespace {

// `before` with `put` in place of `replaced` characters at `at`, the caret after `put`.
struct Edit
{
    QString after;
    int caret;
};
// Builds the text and caret after the edit: for "abab", at 2, nothing replaced and "baba" put, it
// gives "abbabaab" with the caret at 6.
Edit edited(const QString &before, int at, int replaced, const QString &put)
{
    return {before.left(at) + put + before.mid(at + replaced), int(at + put.size())};
}

} // namespace

class TestFieldLimits : public QObject
{
    Q_OBJECT

private slots:
    // An edit that would take a box past its limit is refused, the box's text and caret
    // kept; of a longer insertion (a paste) what fits stays, the room of the text it
    // replaces counted; the box's own text is never cut.
    void editsKeepToTheLimit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("replaced");
        QTest::addColumn<QString>("put");
        QTest::addColumn<int>("limit");
        QTest::addColumn<std::optional<BoxEdit>>("kept");
        const QString full = QStringLiteral("Kundenordner 2024 AB"); // 20
        const QString fifteen = QStringLiteral("Fifteen chars!!");
        const std::optional<BoxEdit> stands;
        QTest::newRow("typed below the limit") << full.left(19) << 19 << 0 << "B" << 20 << stands;
        QTest::newRow("full, typed at Home") << full << 0 << 0 << "X" << 20 << std::optional(BoxEdit {full, 0});
        QTest::newRow("full, typed in the middle") << full << 6 << 0 << "-" << 20 << std::optional(BoxEdit {full, 6});
        QTest::newRow("full, typed at the end") << full << 20 << 0 << "X" << 20 << std::optional(BoxEdit {full, 20});
        // After the edit the caret is at 2, and the same text would come from an "a" put at 0 or
        // 1; the expected caret 1 is that caret less the one letter put in.
        QTest::newRow("full, a letter like its neighbours")
            << QStringLiteral("aaaaaaaaab") << 1 << 0 << "a" << 10 << std::optional(BoxEdit {"aaaaaaaaab", 1});
        QTest::newRow("full, typed over a selection") << full << 13 << 4 << "2" << 20 << stands;
        // The 17 characters leave room for 3 of the 5 pasted, so "Neu" stays and the caret sits
        // after it at 3.
        QTest::newRow("a paste at Home, three free")
            << full.left(17) << 0 << 0 << "Neu: " << 20 << std::optional(BoxEdit {"NeuKundenordner 2024", 3});
        // The 4 replaced characters free 4 places, so only "2025" of "2025-2026" stays and the
        // caret is 13 + 4 = 17.
        QTest::newRow("a paste over a selection")
            << full << 13 << 4 << "2025-2026" << 20 << std::optional(BoxEdit {"Kundenordner 2025 AB", 17});
        QTest::newRow("a paste over a selection that begins alike")
            << full << 13 << 4 << "2024-2026" << 20 << std::optional(BoxEdit {full, 17});
        // The edited text "abbabaab" is 8 long with the caret at 6; the room of 2 keeps "ba" at 2,
        // giving "abbaab" and caret 4.
        QTest::newRow("a paste that repeats the text around it")
            << QStringLiteral("abab") << 2 << 0 << "baba" << 6 << std::optional(BoxEdit {"abbaab", 4});
        QTest::newRow("a paste into a full box") << full << 5 << 0 << "xyz" << 20 << std::optional(BoxEdit {full, 5});
        QTest::newRow("a paste that fits") << QStringLiteral("ab") << 2 << 0 << "cdefghij" << 10 << stands;
        // The character takes two UTF-16 units and only one place is free, so neither it nor the x
        // stays.
        QTest::newRow("a character of two units is not split")
            << full.left(19) << 19 << 0 << QStringLiteral("\U0001F4C1x") << 20
            << std::optional(BoxEdit {full.left(19), 19});
        // Two places are free: the two-unit character fits, the x does not, and the caret is 18 +
        // 2 = 20.
        QTest::newRow("a character of two units that fits")
            << full.left(18) << 18 << 0 << QStringLiteral("\U0001F4C1x") << 20
            << std::optional(BoxEdit {full.left(18) + QStringLiteral("\U0001F4C1"), 20});
        QTest::newRow("a long stored text takes no character")
            << fifteen << 15 << 0 << "x" << 10 << std::optional(BoxEdit {fifteen, 15});
        // One character replaced by one keeps the length at 15, so the edit stands though the text
        // is over 10.
        QTest::newRow("a long stored text, typed over a selection") << fifteen << 0 << 1 << "f" << 10 << stands;
        // The 7 replaced characters are the room, so 7 of the 8 pasted stay and the text keeps its
        // 15 characters.
        QTest::newRow("a long stored text, a paste over a selection")
            << fifteen << 0 << 7 << "Sixteen!" << 10 << std::optional(BoxEdit {"Sixteen chars!!", 7});
        // Shrinking from 15 to 13 characters is allowed, though 13 is still above the limit of 10.
        QTest::newRow("a long stored text, deleted from") << fifteen << 13 << 2 << "" << 10 << stands;
        // A limit of 0 admits no character at all.
        QTest::newRow("no limit takes nothing") << QString() << 0 << 0 << "x" << 0 << std::optional(BoxEdit {"", 0});
    }
    void editsKeepToTheLimit()
    {
        QFETCH(QString, before);
        QFETCH(int, at);
        QFETCH(int, replaced);
        QFETCH(QString, put);
        QFETCH(int, limit);
        QFETCH(std::optional<BoxEdit>, kept);
        const Edit edit = edited(before, at, replaced, put);
        const std::optional<BoxEdit> result = FitEditToLimit(before, edit.after, edit.caret, limit);
        // Presence is compared first; text and caret are compared only when a correction is
        // expected.
        QCOMPARE(result.has_value(), kept.has_value());
        if (kept) {
            QCOMPARE(result->text, kept->text);
            QCOMPARE(result->caret, kept->caret);
        }
    }

    // A caret that cannot stand after what was put in (an input method may move it) still
    // keeps the box's own text whole.
    void caretElsewhere()
    {
        const QString full = QStringLiteral("Kundenordner 2024 AB");
        const QString after = QStringLiteral("Kunden-ordner 2024 AB");
        // The inserted "-" ends at 7; none of these carets is there, and 40 and -1 lie outside the
        // text.
        for (int caret : {0, 3, 40, -1}) {
            const std::optional<BoxEdit> kept = FitEditToLimit(full, after, caret, 20);
            QVERIFY(kept);
            QCOMPARE(kept->text, full);
        }
    }
};

QTEST_GUILESS_MAIN(TestFieldLimits)
#include "tst_fieldlimits.moc"
