/*
 * Drives the report preview dialog the way a user would, through its actions, page box, zoom box,
 * keys, wheel events and clicks, and checks the view's current page, zoom and the on-screen
 * rectangles of its sheets. A helper builds layouts of numbered sheets with one text each. The
 * Shown fixture opens a dialog over such a layout at 800×600, waits until the window is exposed,
 * and finds the view and boxes by type. Pixel tests grab the viewport and measure the dark ink on
 * the paper. Print tests render to a PDF and read it back with pdfinfo and pdftotext. The modal
 * ShowReportPreview entry point is tested through ModalScript, whose callbacks act on the dialogs
 * it opens.
 */
#include "printing/ReportPreviewDialog.h"
#include "printing/ReportPreviewView.h"
#include "printing/ReportSheetPainter.h"
#include "printing/TabReport.h"
#include "support/CupsQueue.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPageRanges>
#include <QRegularExpression>
#include <QWheelEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// `count` sheets, each with one text one inch from the paper's corner: "S1", "S2", ...
ReportLayout sheets(int count)
{
    // The box 1440,1440 2880×720 is in 1/1440 inch: one inch in from the corner, two inches wide
    // and half an inch tall. sheetShowsItsText rebuilds exactly this box in pixels and expects all
    // the ink inside it.
    ReportLayout layout;
    layout.paperSize = PaperSize::A4;
    layout.orientation = PaperOrientation::Portrait;
    // A fixed font and size keep the pixel measurements repeatable; the ink-height check in
    // sheetShowsItsText relies on the 28 points.
    layout.looks[0].fontName = QStringLiteral("DejaVu Sans");
    layout.looks[0].fontSize = 28;
    for (int n = 1; n <= count; ++n)
        layout.pages.append({PlacedText {0, QRectF(1440, 1440, 2880, 720), QStringLiteral("S%1").arg(n)}});
    return layout;
}

// Print callback that draws nothing and reports success; the tests that only look at the screen
// give it to the dialog.
bool print(const ReportLayout &, QPrinter &) { return true; }

// The pixels on the paper darker than `gray`.
QRect inkOn(const QImage &image, const QRectF &paper, int gray)
{
    // A null QRect united with a 1×1 rect gives that rect, so the first dark pixel starts the
    // bounding box. The result stays empty when no pixel on the paper is dark enough. Every pixel
    // of the image is visited, and a pixel counts when its top-left corner lies in `paper`.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (paper.contains(x, y) && qGray(image.pixel(x, y)) < gray)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A preview shown as the user sees it.
struct Shown
{
    // Declared before `dialog`, so the dialog is destroyed before the layout and printer it was
    // built over. textsAreAsWideAsOnPaper edits this layout after the dialog exists and expects
    // the view to draw the edited text.
    ReportLayout layout;
    // Its resolution serves as the printer's dot density in textsAreAsWideAsOnPaper.
    QPrinter printer {QPrinter::HighResolution};
    // Declared last, so it is destroyed first, while `layout` and `printer` still exist.
    std::unique_ptr<ReportPreviewDialog> dialog;
    ReportPreviewView *view = nullptr;

    // The 800×600 size is the base that zoomKeepsThePlace subtracts when it resizes. A window that
    // is never exposed cannot be measured, so qFatal ends the whole run instead of letting later
    // checks fail one by one. The final processEvents lets the first layout and paint happen
    // before a test reads page rectangles.
    explicit Shown(int count) : layout(sheets(count))
    {
        dialog = std::make_unique<ReportPreviewDialog>(layout, printer, print);
        dialog->resize(800, 600);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qFatal("the preview was never shown");
        view = dialog->findChild<ReportPreviewView *>();
        QCoreApplication::processEvents();
    }

    // Actions are found by their visible text. QVERIFY2 and QFAIL only return from this helper:
    // the failure is recorded, but the calling test carries on. A disabled action fails with its
    // text as the message instead of being triggered.
    void trigger(const QString &text)
    {
        for (QAction *action : dialog->findChildren<QAction *>())
            if (action->text() == text) {
                QVERIFY2(action->isEnabled(), qPrintable(text));
                action->trigger();
                QCoreApplication::processEvents();
                return;
            }
        QFAIL(qPrintable("no action " + text));
    }
    // An unknown text also gives false, so a missing action reads as disabled.
    bool enabled(const QString &text) const
    {
        for (QAction *action : dialog->findChildren<QAction *>())
            if (action->text() == text)
                return action->isEnabled();
        return false;
    }
    QString pageBox() const { return pageEdit()->text(); }
    // The dialog holds two line edits: the page box and the editable zoom combo box's own edit.
    // The first one not parented to the zoom box is taken as the page box. It returns null when
    // there is none.
    QLineEdit *pageEdit() const
    {
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
            if (edit->parent() != zoomBox())
                return edit;
        return nullptr;
    }
    // Takes the first QComboBox child, the only one these tests use.
    QComboBox *zoomBox() const { return dialog->findChild<QComboBox *>(); }
    // The viewport's rect starts at 0,0. pageRect is compared with it directly throughout, so
    // sheet rectangles are in viewport coordinates: a negative top means the sheet has scrolled
    // above the window.
    QRect room() const { return view->viewport()->rect(); }
};

// Where a point of the window lies on a sheet, in widths of the sheet from its corner.
QPointF onSheet(const ReportPreviewView &view, int index, const QPointF &at)
{
    // Both coordinates are divided by the sheet's width, so an A4 sheet is about 297/210 ≈ 1.414
    // widths tall. For example, paper at (100, -500) with width 400 puts the window point (300,
    // 300) at (0.5, 2.0) on the sheet.
    const QRectF paper = view.pageRect(index);
    return (at - paper.topLeft()) / paper.width();
}

// Where that point of the sheet now is in the window.
QPointF inWindow(const ReportPreviewView &view, int index, const QPointF &sheetPoint)
{
    // The inverse of onSheet, using the sheet's rectangle as it is now. After a zoom or resize it
    // gives where the same point of the paper has landed in the window.
    const QRectF paper = view.pageRect(index);
    return paper.topLeft() + sheetPoint * paper.width();
}

// Ctrl+A and Backspace clear the box first, so the typed text replaces its content; an empty
// `text` leaves the box empty. Return then commits the entry, which is how the "page emptied" row
// gets a blank box accepted.
void typeInto(QWidget *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows that QFETCH reads in the
// slot of the same name without the suffix.
class TestReportPreviewDialog : public QObject
{
    Q_OBJECT

private slots:
    // A long report opens as fast as a short one: only the sheets in sight are painted, and a
    // sheet far down is painted when it is shown, not before.
    void paintsOnlyTheSheetsInSight()
    {
        // 1365 sheets is far more than can be in sight, so painting all of them would show up in
        // the sheet counter.
        Shown shown(1365);
        QCOMPARE(shown.dialog->pageCount(), 1365);
        QCOMPARE(shown.pageBox(), QStringLiteral("1"));
        // The label next to the page box shows the total page count.
        QVERIFY(shown.dialog->findChild<QLabel *>()->text().contains(u"1365"));
        // A fitted view shows the first sheet and at most part of the second.
        const qint64 opened = shown.view->sheetsPainted();
        QVERIFY2(opened >= 1 && opened <= 2, qPrintable(QString::number(opened)));
        shown.trigger(QStringLiteral("Last page"));
        QCOMPARE(shown.view->currentPage(), 1365);
        QCOMPARE(shown.pageBox(), QStringLiteral("1365"));
        // qWaitFor polls, for up to five seconds by default, until the jump to the last sheet has
        // been painted.
        QVERIFY(QTest::qWaitFor([&] { return shown.view->sheetsPainted() > opened; }));
        // At most two more sheets are painted, so the 1363 sheets skipped over were never drawn.
        QVERIFY(shown.view->sheetsPainted() <= opened + 2);
        // pageRect takes a 0-based index while currentPage is 1-based, so index 1364 is page 1365.
        QVERIFY(shown.room().intersects(shown.view->pageRect(1364).toRect()));
    }

    // The buttons and the page box move through the pages, and only the steps that lead
    // somewhere can be taken.
    void navigation()
    {
        Shown shown(5);
        // The state reads as the current page followed by four flags, 0 or 1, for First, Previous,
        // Next and Last. For example, "1 0011" means page 1 with only Next and Last enabled.
        const auto state = [&] {
            return QStringLiteral("%1 %2%3%4%5")
                .arg(shown.view->currentPage())
                .arg(shown.enabled("First page"))
                .arg(shown.enabled("Previous page"))
                .arg(shown.enabled("Next page"))
                .arg(shown.enabled("Last page"));
        };
        QCOMPARE(state(), QStringLiteral("1 0011"));
        shown.trigger("Next page");
        QCOMPARE(state(), QStringLiteral("2 1111"));
        shown.trigger("Last page");
        QCOMPARE(state(), QStringLiteral("5 1100"));
        shown.trigger("Previous page");
        QCOMPARE(state(), QStringLiteral("4 1111"));
        shown.trigger("First page");
        QCOMPARE(state(), QStringLiteral("1 0011"));

        // selectAll makes the typed digit replace the whole number instead of being appended to
        // it.
        QLineEdit *box = shown.dialog->findChild<QLineEdit *>();
        box->selectAll();
        QTest::keyClicks(box, "3");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(state(), QStringLiteral("3 1111"));
        QCOMPARE(box->text(), QStringLiteral("3"));
        // Index 2 is page 3: its top-left corner must be inside the window after the jump.
        QVERIFY(shown.room().contains(shown.view->pageRect(2).topLeft().toPoint()));
        // A number beyond the report shows the last page.
        box->selectAll();
        QTest::keyClicks(box, "9");
        QTest::keyClick(box, Qt::Key_Return);
        // 9 is beyond the five pages. The view goes to page 5 and the box is rewritten to "5", not
        // left at "9".
        QCOMPARE(state(), QStringLiteral("5 1100"));
        QCOMPARE(box->text(), QStringLiteral("5"));
    }

    // Scrolling through the sheets makes the one in the middle of the window the current page.
    void scrollingFollowsTheCurrentPage()
    {
        Shown shown(20);
        // Fit width makes a sheet taller than the window, so scrolling to a sheet's top leaves the
        // window's middle on that sheet.
        shown.trigger("Fit width");
        QScrollBar *bar = shown.view->verticalScrollBar();
        // pageRect(6).top() is page 7's distance below the window's top. Adding it to the bar
        // value brings that top to y = 0, which puts the middle of the window on page 7.
        bar->setValue(bar->value() + qRound(shown.view->pageRect(6).top()));
        QCoreApplication::processEvents();
        QCOMPARE(shown.view->currentPage(), 7);
        QCOMPARE(shown.pageBox(), QStringLiteral("7"));
        shown.trigger("Previous page");
        QCOMPARE(shown.view->currentPage(), 6);
        // Previous page scrolls page 6 (index 5) to the top, within 5% of its height.
        QVERIFY(qAbs(shown.view->pageRect(5).top()) < shown.view->pageRect(5).height() * 0.05);
    }

    // Fitting, the zoom buttons and the zoom box; the zoom keeps the current page in sight.
    void zoom()
    {
        Shown shown(3);
        // A new preview fits the whole sheet: its height is at most the window's height and fills
        // more than 85% of it.
        QCOMPARE(shown.view->zoomMode(), ReportPreviewView::ZoomMode::FitInView);
        QRectF page = shown.view->pageRect(0);
        QVERIFY2(page.height() <= shown.room().height() && page.height() > shown.room().height() * 0.85,
                 qPrintable(QString::number(page.height())));
        QVERIFY(shown.room().contains(page.toRect()));

        shown.trigger("Fit width");
        page = shown.view->pageRect(0);
        QVERIFY2(page.width() <= shown.room().width() && page.width() > shown.room().width() * 0.85,
                 qPrintable(QString::number(page.width())));

        // Committing "50%" with Return sets 0.5 and switches the mode from fitting to Custom.
        shown.zoomBox()->setEditText(QStringLiteral("50%"));
        QTest::keyClick(shown.zoomBox(), Qt::Key_Return);
        QCOMPARE(shown.view->zoomFactor(), 0.5);
        QCOMPARE(shown.view->zoomMode(), ReportPreviewView::ZoomMode::Custom);
        const double paperWidth = shown.view->pageRect(0).width();
        // Zoom in multiplies by 1.1: 0.5 becomes 0.55, the box shows it with one decimal as
        // "55.0%", and the paper grows 1.1 times wider.
        shown.trigger("Zoom in");
        QCOMPARE(shown.view->zoomFactor(), 0.55);
        QCOMPARE(shown.zoomBox()->currentText(), QStringLiteral("55.0%"));
        QVERIFY(qAbs(shown.view->pageRect(0).width() - paperWidth * 1.1) < 0.01);
        shown.trigger("Zoom out");
        QCOMPARE(shown.view->zoomFactor(), 0.5);
        // A space between the number and the percent sign is accepted.
        shown.zoomBox()->setEditText(QStringLiteral("67 %"));
        QTest::keyClick(shown.zoomBox(), Qt::Key_Return);
        QCOMPARE(shown.view->zoomFactor(), 0.67);
        QCOMPARE(shown.zoomBox()->currentText(), QStringLiteral("67.0%"));
        // 0.67 / 1.1 ≈ 0.6091, the zoom that the rejected entry below must leave untouched.
        shown.trigger("Zoom out");

        // Moves to page 2, which the final checks expect to survive the zoom changes.
        shown.trigger("Next page");
        shown.zoomBox()->setEditText(QStringLiteral("abc"));
        QTest::keyClick(shown.zoomBox(), Qt::Key_Return);
        // "abc" parses to no number: the zoom stays at 0.6091 and the box is rewritten to that
        // zoom, "60.9%".
        QCOMPARE(shown.view->zoomFactor(), 0.67 / 1.1); // no number: nothing changes
        QCOMPARE(shown.zoomBox()->currentText(), QStringLiteral("60.9%"));
        // setZoomFactor clamps a value below the smallest zoom up to kSmallestZoom.
        shown.view->setZoomFactor(1e-9);
        QCOMPARE(shown.view->zoomFactor(), ReportPreviewView::kSmallestZoom);
        shown.zoomBox()->setEditText(QStringLiteral("800%"));
        QTest::keyClick(shown.zoomBox(), Qt::Key_Return);
        // Even at 800% the current page stays 2, and its sheet (index 1) is still in the window.
        QCOMPARE(shown.view->zoomFactor(), 8.0);
        QCOMPARE(shown.view->currentPage(), 2);
        QVERIFY(shown.room().intersects(shown.view->pageRect(1).toRect()));
    }

    // Zooming and resizing keep the user's place: the point of the paper under the mouse
    // (Ctrl+wheel) or in the middle of the window (buttons, keys, the zoom box, a resize) stays
    // where it was, here near the bottom of the second sheet.
    void zoomKeepsThePlace_data()
    {
        // Each action string starts with a word that chooses how zoomKeepsThePlace acts, followed
        // by its arguments.
        QTest::addColumn<QString>("action");
        // Expected zoom starting from 1.5: each step in multiplies by 1.1 (1.65) and each step out
        // divides by it, so two wheel notches down give 1.5/1.21. A 0 skips the check, as fitting
        // sets its own zoom, and resizes keep 1.5.
        QTest::addColumn<double>("zoom"); // afterwards
        QTest::newRow("Ctrl+wheel up") << "wheel 1" << 1.65;
        QTest::newRow("Ctrl+wheel down twice") << "wheel -2" << 1.5 / 1.21;
        QTest::newRow("Zoom in") << "button Zoom in" << 1.65;
        QTest::newRow("Zoom out") << "button Zoom out" << 1.5 / 1.1;
        QTest::newRow("Ctrl++") << "key +" << 1.65;
        QTest::newRow("Ctrl+-") << "key -" << 1.5 / 1.1;
        QTest::newRow("zoom box 250") << "box 250" << 2.5;
        QTest::newRow("zoom box 40%") << "box 40%" << 0.4;
        QTest::newRow("Fit width") << "button Fit width" << 0.0;
        QTest::newRow("smaller window") << "resize 640 420" << 1.5;
        QTest::newRow("larger window") << "resize 1000 760" << 1.5;
    }
    void zoomKeepsThePlace()
    {
        QFETCH(QString, action);
        QFETCH(double, zoom);
        Shown shown(3);
        // Starts at 150% on page 2, a zoom at which a sheet is larger than the window in both
        // directions.
        shown.view->setZoomFactor(1.5);
        shown.view->setCurrentPage(2);
        QScrollBar *bar = shown.view->verticalScrollBar();
        // Scrolls so that the bottom of sheet 2 (index 1) sits at 70% of the window's height,
        // which puts the window's middle in the lower part of that sheet.
        bar->setValue(bar->value() + qRound(shown.view->pageRect(1).bottom() - shown.room().height() * 0.7));
        // A third of the horizontal range moves x away from both ends, so a view that kept x by
        // clamping would fail.
        shown.view->horizontalScrollBar()->setValue(shown.view->horizontalScrollBar()->maximum() / 3);
        QCoreApplication::processEvents();
        // The wheel point lies at 30% of the width and 30 pixels above sheet 2's bottom edge, away
        // from the window's middle, so that anchoring on the mouse differs from anchoring on the
        // middle.
        const QPointF mouse(shown.room().width() * 0.3, shown.view->pageRect(1).bottom() - 30);
        const QStringList words = action.split(u' ');
        const QString how = words[0];
        // The wheel anchors on the mouse; every other action anchors on the middle of the
        // viewport.
        const QPointF before = how == u"wheel" ? mouse : QRectF(shown.room()).center();
        const QPointF sheetPoint = onSheet(*shown.view, 1, before);
        QVERIFY(sheetPoint.y() > 0.9 && sheetPoint.y() < 1.42); // in the lower half of an A4 sheet

        if (how == u"wheel") {
            // Each notch is 120 units of angle delta; a positive y is up and zooms in. The event
            // goes straight to the viewport with Ctrl held.
            QWheelEvent wheel(mouse, shown.view->viewport()->mapToGlobal(mouse), QPoint(),
                              QPoint(0, 120 * words[1].toInt()), Qt::NoButton, Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(shown.view->viewport(), &wheel);
        } else if (how == u"button") {
            // mid(7) drops "button " and leaves the action's text, such as "Zoom in".
            shown.trigger(action.mid(7));
        } else if (how == u"key") {
            shown.view->setFocus();
            // The view needs the focus for its Ctrl shortcuts to reach it.
            QTest::keyClick(shown.view, words[1] == u"+" ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
        } else if (how == u"box") {
            typeInto(shown.zoomBox()->lineEdit(), words[1]);
        } else {
            const QSize room = shown.room().size();
            // The dialog grows or shrinks by the difference from its 800×600 start; "resize 640
            // 420", for example, takes 160 from the width and 180 from the height. QTRY_VERIFY
            // waits until the viewport has taken its new size.
            shown.dialog->resize(shown.dialog->size() + QSize(words[1].toInt() - 800, words[2].toInt() - 600));
            QTRY_VERIFY(shown.room().size() != room);
        }
        QCoreApplication::processEvents();
        if (zoom > 0)
            QVERIFY2(qFuzzyCompare(shown.view->zoomFactor(), zoom), qPrintable(QString::number(shown.view->zoomFactor())));
        const QPointF expected = how == u"wheel" ? mouse : QRectF(shown.room()).center();
        QPointF after = inWindow(*shown.view, 1, sheetPoint);
        // Paper narrower or shorter than the window stands in its middle that way.
        if (shown.view->horizontalScrollBar()->maximum() == 0)
            after.setX(expected.x());
        if (shown.view->verticalScrollBar()->maximum() == 0)
            after.setY(expected.y());
        // The paper point may drift by less than 1.5 pixels from the anchor through rounding.
        QVERIFY2(QLineF(after, expected).length() < 1.5,
                 qPrintable(QStringLiteral("at %1,%2, not %3,%4").arg(after.x()).arg(after.y()).arg(expected.x()).arg(expected.y())));
        // Keeping the place also keeps the current page and the page box unchanged.
        QCOMPARE(shown.view->currentPage(), 2);
        QCOMPARE(shown.pageBox(), QStringLiteral("2"));
    }

    // The keys of the preview: Home and End go to the first and last sheet, with Ctrl too;
    // Ctrl with +, = or - zooms; the wheel without Ctrl scrolls.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("zoom");
        // Modifiers are stored as int, and cast back to Qt::KeyboardModifiers in keys().
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << 1 << 0.5;
        QTest::newRow("End") << int(Qt::Key_End) << 0 << 5 << 0.5;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << 1 << 0.5;
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl << 5 << 0.5;
        QTest::newRow("Ctrl++") << int(Qt::Key_Plus) << ctrl << 3 << 0.55;
        // Ctrl+= zooms in like Ctrl++, since on many keyboards + needs Shift on the = key.
        QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << ctrl << 3 << 0.55;
        QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << ctrl << 3 << 0.5 / 1.1;
        // A key of 0 means the row sends a wheel event instead of a key.
        QTest::newRow("wheel without Ctrl") << 0 << 0 << 4 << 0.5;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        QFETCH(double, zoom);
        Shown shown(5);
        shown.view->setZoomFactor(0.5);
        shown.view->setCurrentPage(3);
        shown.view->setFocus();
        QCoreApplication::processEvents();
        if (key == 0) {
            // A few notches down, less than a sheet.
            const QPointF at = QRectF(shown.room()).center();
            // -720 is six notches of 120 downwards, without Ctrl. From page 3 at 50%, this scroll
            // brings page 4 to the middle of the window.
            QWheelEvent wheel(at, shown.view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -720), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(shown.view->viewport(), &wheel);
        } else {
            // Casts the int columns back to key and modifier types.
            QTest::keyClick(shown.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QCoreApplication::processEvents();
        QVERIFY2(qFuzzyCompare(shown.view->zoomFactor(), zoom), qPrintable(QString::number(shown.view->zoomFactor())));
        QCOMPARE(shown.view->currentPage(), page);
        QCOMPARE(shown.pageBox(), QString::number(page));
    }

    // What is typed into the page box and the zoom box is what counts: a page number that names
    // no page puts the current one back, and a zoom is a percentage, never completed from the list.
    void typedEntries_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("shown");
        // A page number naming no page (0, empty, 00) keeps page 3 and writes "3" back into the
        // box; 99 goes to the last page, 5.
        QTest::newRow("page 0") << "page" << "0" << 3 << 0.5 << "3";
        QTest::newRow("page emptied") << "page" << "" << 3 << 0.5 << "3";
        QTest::newRow("page 00") << "page" << "00" << 3 << 0.5 << "3";
        QTest::newRow("page 2") << "page" << "2" << 2 << 0.5 << "2";
        QTest::newRow("page 99") << "page" << "99" << 5 << 0.5 << "5";
        // A bare number is a percentage, so "1" means 1%, not a list entry such as 100% that
        // starts with it. Rejected text such as "7x" keeps 0.5 and rewrites the box as "50.0%".
        QTest::newRow("zoom 5") << "zoom" << "5" << 3 << 0.05 << "5.0%";
        QTest::newRow("zoom 1") << "zoom" << "1" << 3 << 0.01 << "1.0%";
        QTest::newRow("zoom 10") << "zoom" << "10" << 3 << 0.1 << "10.0%";
        QTest::newRow("zoom 12.5") << "zoom" << "12.5" << 3 << 0.125 << "12.5%";
        QTest::newRow("zoom 150 %") << "zoom" << "150 %" << 3 << 1.5 << "150.0%";
        QTest::newRow("zoom 7x") << "zoom" << "7x" << 3 << 0.5 << "50.0%";
    }
    void typedEntries()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, page);
        QFETCH(double, zoom);
        QFETCH(QString, shown);
        // Named `preview` because the data column already takes the name `shown`.
        Shown preview(5);
        preview.view->setZoomFactor(0.5);
        preview.view->setCurrentPage(3);
        QCoreApplication::processEvents();
        QLineEdit *edit = box == u"page" ? preview.pageEdit() : preview.zoomBox()->lineEdit();
        typeInto(edit, typed);
        QCOMPARE(preview.view->currentPage(), page);
        QVERIFY2(qFuzzyCompare(preview.view->zoomFactor(), zoom), qPrintable(QString::number(preview.view->zoomFactor())));
        QCOMPARE(edit->text(), shown);
    }

    // Only a page change moves the view: after a page typed into the page box, the user scrolls
    // down the sheet, and a click on the paper or into a box keeps the place and the zoom.
    void clicksKeepThePlace_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::newRow("on the paper") << QStringList {"paper"};
        QTest::newRow("into the zoom box") << QStringList {"zoom"};
        QTest::newRow("into the zoom box, then on the paper") << QStringList {"zoom", "paper"};
        QTest::newRow("on the paper, then into the page box") << QStringList {"paper", "page"};
        QTest::newRow("on the paper, into the page box and back") << QStringList {"paper", "page", "paper"};
    }
    void clicksKeepThePlace()
    {
        QFETCH(QStringList, clicks);
        Shown shown(5);
        // Clicks only move the keyboard focus in an active window, and the focus checks below
        // depend on that.
        shown.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown.dialog.get()));
        // Jumping by the page box leaves the focus in the box, which is the state the clicks start
        // from.
        typeInto(shown.pageEdit(), QStringLiteral("3"));
        QCOMPARE(shown.view->currentPage(), 3);
        QVERIFY(shown.pageEdit()->hasFocus());
        // Three notches of the wheel down, less than half a sheet.
        const QPointF middle = QRectF(shown.room()).center();
        // -360 is three notches of 120 downwards, without Ctrl: a plain scroll that must not
        // change the page.
        QWheelEvent wheel(middle, shown.view->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(shown.view->viewport(), &wheel);
        QCoreApplication::processEvents();
        const int scrolled = shown.view->verticalScrollBar()->value();
        // Sheet 3 (index 2) now starts more than 10 pixels above the window, so any snap back to
        // the page's top would change the scroll value.
        QVERIFY2(shown.view->pageRect(2).top() < -10, "not scrolled down the sheet");
        QCOMPARE(shown.view->currentPage(), 3);
        const qreal zoom = shown.view->zoomFactor();
        const auto mode = shown.view->zoomMode();

        for (const QString &click : clicks) {
            QWidget *target = click == u"paper" ? shown.view->viewport()
                : click == u"zoom"              ? static_cast<QWidget *>(shown.zoomBox()->lineEdit())
                                                : shown.pageEdit();
            // A paper click lands in the middle of sheet 3; a box click lands in the middle of the
            // box.
            const QPoint at = click == u"paper" ? shown.view->pageRect(2).center().toPoint() : target->rect().center();
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
            QCoreApplication::processEvents();
            // A click on the paper must give the focus to the view itself rather than to its
            // viewport widget.
            QVERIFY2(target == shown.view->viewport() ? shown.view->hasFocus() : target->hasFocus(), qPrintable(click));
        }
        // The scroll value must match exactly: focus moving into or out of the boxes must not
        // scroll back to the current page.
        QCOMPARE(shown.view->verticalScrollBar()->value(), scrolled);
        QCOMPARE(shown.view->zoomFactor(), zoom);
        QCOMPARE(shown.view->zoomMode(), mode);
        QCOMPARE(shown.view->currentPage(), 3);
        QCOMPARE(shown.pageBox(), QStringLiteral("3"));
    }

    // The range chosen in the print dialog is what is printed: only those sheets, in order.
    void printsTheChosenSheets_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("all") << "all" << QStringList {"S1", "S2", "S3", "S4"};
        QTest::newRow("from 2 to 3") << "2-3" << QStringList {"S2", "S3"};
        QTest::newRow("page 2") << "2" << QStringList {"S2"};
        QTest::newRow("pages 1,3-4") << "1,3-4" << QStringList {"S1", "S3", "S4"};
        QTest::newRow("from 3 past the end") << "3-9" << QStringList {"S3", "S4"};
        // "current" prints only the sheet that ChosenSheets is told is current, given as 2 below,
        // hence S2.
        QTest::newRow("current page") << "current" << QStringList {"S2"};
    }
    void printsTheChosenSheets()
    {
        QFETCH(QString, range);
        QFETCH(QStringList, printed);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("range.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // With "all" the printer keeps its default range of all pages.
        if (range == u"current") {
            printer.setPrintRange(QPrinter::CurrentPage);
        } else if (range != u"all") {
            printer.setPrintRange(QPrinter::PageRange);
            // "3-9" reaches past the four sheets and is expected to print just S3 and S4.
            printer.setPageRanges(QPageRanges::fromString(range));
        }
        const ReportLayout all = sheets(4);
        // Four sheets in the report, with page 2 given as the current one for the "current" row.
        QVERIFY(RenderReport(SheetsOf(all, ChosenSheets(printer, 4, 2)), printer));
        const QString info = ProgramOutput("pdfinfo", {file});
        // pdfinfo reports "Pages:" followed by the count. Matching the newline stops, for example,
        // "1" from matching "12".
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(printed.size()))), qPrintable(info));
        // pdftotext separates pages with form feeds. Each page's text is collapsed to its single
        // word, and empty parts, such as the one after the last form feed, are dropped.
        QStringList texts = ProgramOutput("pdftotext", {file, "-"}).split(u'\f', Qt::SkipEmptyParts);
        for (QString &text : texts)
            text = text.simplified();
        texts.removeAll(QString());
        QCOMPARE(texts, printed);
    }

    // Facing pages start on the right; the overview shows every sheet at once and leaves
    // nothing to navigate.
    void viewModes()
    {
        Shown shown(10);
        shown.trigger("Show facing pages");
        // With facing pages the first sheet stands alone on the right, and sheets 2 and 3 share
        // the next row, 2 on the left and 3 on its right.
        QRectF first = shown.view->pageRect(0), second = shown.view->pageRect(1), third = shown.view->pageRect(2);
        QVERIFY(second.left() < first.left() && second.top() > first.top());
        QCOMPARE(third.top(), second.top());
        QVERIFY(third.left() > second.left());

        shown.trigger("Show overview of all pages");
        for (int n = 0; n < 10; ++n)
            QVERIFY2(shown.room().contains(shown.view->pageRect(n).toRect()), qPrintable(QString::number(n)));
        // Ten sheets are laid out four to a row, so sheets 1 to 4 share a top edge and sheet 5
        // starts the next row.
        QCOMPARE(shown.view->pageRect(3).top(), shown.view->pageRect(0).top()); // 4 columns for 10
        QVERIFY(shown.view->pageRect(4).top() > shown.view->pageRect(0).top());
        // In the overview every sheet is in sight, so paging and fitting are disabled.
        for (const char *disabled : {"Next page", "Last page", "Fit width", "Fit page"})
            QVERIFY2(!shown.enabled(disabled), disabled);

        shown.trigger("Show single page");
        QVERIFY(shown.enabled("Next page") && shown.enabled("Fit width"));
        // Back in single-page mode, sheets are stacked vertically with sheet 2 wholly below sheet
        // 1.
        QVERIFY(shown.view->pageRect(1).top() > shown.view->pageRect(0).bottom());
    }

    // The text stands on the paper where the report puts it, at the zoom shown: one inch from
    // the corner, inside its box.
    void sheetShowsItsText_data()
    {
        QTest::addColumn<double>("zoom");
        // A zoom of 0 keeps the fitted zoom that a new preview opens with.
        QTest::newRow("fitted") << 0.0;
        QTest::newRow("100%") << 1.0;
        QTest::newRow("250%") << 2.5;
    }
    void sheetShowsItsText()
    {
        QFETCH(double, zoom);
        Shown shown(1);
        if (zoom > 0)
            shown.view->setZoomFactor(zoom);
        // Page 1 is set so that its sheet is in the window at any zoom.
        shown.view->setCurrentPage(1);
        QCoreApplication::processEvents();
        const QImage image = shown.view->viewport()->grab().toImage();
        const QRectF paper = shown.view->pageRect(0);
        // A4 is 210 mm wide, or 210/25.4 ≈ 8.27 inches, so a sheet 827 pixels wide has 100 pixels
        // to the inch.
        const double inch = paper.width() / (210 / 25.4);
        // The same box as in sheets(): one inch in from the corner, two inches wide and half an
        // inch tall.
        const QRectF box(paper.left() + inch, paper.top() + inch, 2 * inch, inch / 2);
        const QRect ink = inkOn(image, paper, 100);
        QVERIFY2(!ink.isEmpty(), "nothing drawn");
        // A pixel of margin allows for antialiased edges that reach just past the box.
        QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                                                                         .arg(ink.x())
                                                                         .arg(ink.y())
                                                                         .arg(ink.width())
                                                                         .arg(ink.height())));
        // "S1" at 28 points fills a good part of the box's height.
        QVERIFY2(ink.height() > box.height() * 0.4, qPrintable(QString::number(ink.height())));
        // Half an inch in from the corner, above and to the left of the text, the paper must be
        // white.
        QVERIFY(qGray(image.pixel((paper.topLeft() + QPointF(inch / 2, inch / 2)).toPoint())) > 250);
        // Two pixels above the paper's top edge lies the darker background around the sheets.
        QVERIFY(qGray(image.pixel((paper.topLeft() - QPointF(0, 2)).toPoint())) < 250); // the ground
    }

    // The preview lays its texts out as the printer does: at screen resolution a font's size
    // is rounded to whole pixels, which makes a line some 3% wider or narrower than on paper.
    void textsAreAsWideAsOnPaper_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("zoom");
        QTest::newRow("8 pt at 100%") << 8.0 << 1.0;
        QTest::newRow("10 pt at 150%") << 10.0 << 1.5;
        QTest::newRow("9 pt at 75%") << 9.0 << 0.75;
    }
    void textsAreAsWideAsOnPaper()
    {
        QFETCH(double, points);
        QFETCH(double, zoom);
        const QString text = QStringLiteral("Section 12345 Part 97 November");
        Shown shown(1);
        // These edits change the layout the dialog was opened with. The zoom change and
        // processEvents below then repaint it with the new size and text.
        shown.layout.looks[0].fontSize = float(points);
        // In 1/1440 inch: 720 is half an inch from the left and 8640 is six inches wide, room
        // enough for the line on one row.
        shown.layout.pages[0][0].box = QRectF(720, 1440, 8640, 720); // half an inch in, six wide
        shown.layout.pages[0][0].text = text;
        shown.view->setZoomFactor(zoom);
        shown.view->setCurrentPage(1);
        QCoreApplication::processEvents();
        const QImage image = shown.view->viewport()->grab().toImage();
        const QRectF paper = shown.view->pageRect(0);
        // The threshold of 160 also counts the paler antialiased edges of small text, which set
        // the measured width.
        const QRect shownInk = inkOn(image, paper, 160);
        QVERIFY2(!shownInk.isEmpty(), "nothing drawn");

        // A 1×1 image with the printer's dot density serves as the paint device, so the font is
        // measured at printer resolution. Dots per metre is dots per inch / 0.0254; 1200 dpi, for
        // example, gives 47244.
        QImage printerDots(1, 1, QImage::Format_RGB32);
        printerDots.setDotsPerMeterX(qRound(shown.printer.resolution() / 0.0254));
        printerDots.setDotsPerMeterY(qRound(shown.printer.resolution() / 0.0254));
        QFont font(shown.layout.looks[0].fontName);
        font.setPointSizeF(points);
        const QRectF ink = QFontMetricsF(QFont(font, &printerDots)).tightBoundingRect(text);
        // Printer dots ÷ dots per inch gives inches, and inches × the sheet's pixels per inch
        // gives the width the text should have on screen.
        const double expected = ink.width() / shown.printer.resolution() * (paper.width() / (210 / 25.4));
        const double shownWidth = shownInk.width();
        // The allowed error, 2 pixels or 1%, whichever is larger, is well under the 3% that
        // rounding the font to whole pixels would cause.
        QVERIFY2(qAbs(shownWidth - expected) <= qMax(2.0, expected * 0.01),
                 qPrintable(QStringLiteral("%1 px shown, %2 px on paper").arg(shownWidth).arg(expected)));
    }

    // The preview window is kept for the next preview on the same printer, and then shows the
    // new report as a new window would: its own sheets, from the first, with its own caption.
    void keptForTheNextPreview()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Each showing records the dialog object and a summary of title, page count, current page
        // and label text.
        QList<QPair<ReportPreviewDialog *, QString>> seen;
        const auto look = [&](QDialog &shown) {
            auto *dialog = qobject_cast<ReportPreviewDialog *>(&shown);
            QVERIFY(dialog);
            seen.append({dialog, QStringLiteral("%1 %2 %3 %4")
                                     .arg(dialog->windowTitle())
                                     .arg(dialog->pageCount())
                                     .arg(dialog->findChild<ReportPreviewView *>()->currentPage())
                                     .arg(dialog->findChild<QLabel *>()->text())});
            // Leaving the dialog at its last sheet makes the second showing prove that it starts
            // again from page 1.
            dialog->findChild<ReportPreviewView *>()->setCurrentPage(dialog->pageCount()); // left at its last sheet
            // Rejecting closes the modal dialog, so ShowReportPreview returns to the test.
            shown.reject();
        };
        const ReportLayout first = sheets(5), second = sheets(2);
        {
            // Each script lives only for its own ShowReportPreview call.
            ModalScript script({look});
            QVERIFY(ShowReportPreview(first, printer, QStringLiteral("one"), print));
        }
        {
            ModalScript script({look});
            QVERIFY(ShowReportPreview(second, printer, QStringLiteral("two"), print));
        }
        QCOMPARE(seen.size(), 2);
        // The same pointer both times: the second preview reused the first window.
        QCOMPARE(seen[0].first, seen[1].first);
        // Title, page count, current page, then the label, which itself starts with a space, " /
        // 5".
        QCOMPARE(seen[0].second, QStringLiteral("one 5 1  / 5"));
        QCOMPARE(seen[1].second, QStringLiteral("two 2 1  / 2"));
    }

    // Without a queue behind the printer the print button asks for a PDF file and prints there;
    // what that print reports is what the preview reports.
    void printButtonWithoutQueue_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("printed") << true << true;
        QTest::newRow("print failed") << true << false;
        QTest::newRow("no file chosen") << false << true;
    }
    void printButtonWithoutQueue()
    {
        QFETCH(bool, choose);
        QFETCH(bool, succeeds);
        QTemporaryDir dir;
        const ReportLayout layout = sheets(2);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QString printedTo;
        int sheetsPrinted = -1;
        // The first callback handles the preview. The zero timer triggers Print once the dialog's
        // own event loop runs, not inside the callback.
        ModalScript script({[](QDialog &preview) {
                                for (QAction *action : preview.findChildren<QAction *>())
                                    if (action->text() == u"Print"_qs)
                                        QTimer::singleShot(0, action, &QAction::trigger);
                            },
                            [&](QDialog &files) {
                                auto *chooser = qobject_cast<QFileDialog *>(&files);
                                QVERIFY(chooser);
                                // Cancelling the file dialog must print nothing.
                                if (!choose) {
                                    files.reject();
                                    return;
                                }
                                // The file goes to the temporary directory, which is removed at
                                // the end of the test.
                                chooser->setDirectory(dir.path());
                                // What the user types into the name box, which has the focus.
                                Child<QLineEdit>(files, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("labels"));
                                files.accept();
                            }});
        // The print callback records where it was sent and how many sheets it got, and returns the
        // success that this row asks for.
        const bool result = ShowReportPreview(layout, printer, QStringLiteral("Tabs"),
                                              [&](const ReportLayout &report, QPrinter &target) {
                                                  printedTo = target.outputFileName();
                                                  sheetsPrinted = int(report.pages.size());
                                                  return succeeds;
                                              });
        // Cancelled, the file dialog leaves the preview open (the script then closes it).
        QCOMPARE(script.met.size(), choose ? 2 : 3);
        // The preview returns the print callback's result. When no file was chosen nothing
        // printed, and the result stays true.
        QCOMPARE(result, succeeds);
        QCOMPARE(printedTo, choose ? dir.filePath(QStringLiteral("labels.pdf")) : QString());
        QCOMPARE(sheetsPrinted, choose ? 2 : -1);
    }
};

// QTEST_MAIN creates a QApplication because the tests use widgets. The .moc include builds the
// Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(TestReportPreviewDialog)
#include "tst_reportpreviewdialog.moc"
