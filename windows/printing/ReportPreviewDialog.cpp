#include "printing/ReportPreviewDialog.h"

#include "printing/PageList.h"
#include "printing/ReportPreviewView.h"
#include "printing/ReportSheetPainter.h"
#include "printing/TabReport.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QRadioButton>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

using ViewMode = ReportPreviewView::ViewMode;
using ZoomMode = ReportPreviewView::ZoomMode;

// The desktop's icon where it has one, else the one Qt's own print dialogs carry.
QIcon previewIcon(const QString &themeName, const QString &qtName)
{
    const QString images = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/");
    QIcon fallback;
    fallback.addFile(images + qtName + QStringLiteral("-24.png"), QSize(24, 24));
    fallback.addFile(images + qtName + QStringLiteral("-32.png"), QSize(32, 32));
    return QIcon::fromTheme(themeName, fallback);
}

// `picture` names Qt's picture where it differs from the desktop's name.
QAction *toolAction(QToolBar *bar, const QString &text, const char *themeName, const char *picture = nullptr)
{
    const QString name = QString::fromLatin1(themeName);
    QAction *action = bar->addAction(previewIcon(name, picture ? QString::fromLatin1(picture) : name), text);
    action->setObjectName(name);
    return action;
}

// The print dialog with its list of pages ("1,3-4") taken as the range to print. Qt's own
// dialog refuses every such list here, and where it takes one it leaves the list to the
// printer system, which would cut the pages out of a job that holds every sheet.
class RangePrintDialog : public QPrintDialog
{
public:
    using QPrintDialog::QPrintDialog;

    void accept() override
    {
        auto *pages = findChild<QRadioButton *>(QStringLiteral("pagesRadioButton"));
        auto *list = findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"));
        auto *all = findChild<QRadioButton *>(QStringLiteral("printAll"));
        if (!pages || !list || !all || !pages->isChecked()) {
            QPrintDialog::accept();
            return;
        }
        const QPageRanges ranges = QPageRanges::fromString(list->text());
        if (ranges.isEmpty()) {
            QPrintDialog::accept(); // refused with the dialog's own message
            return;
        }
        if (!PageListFitsDocument(ranges, maxPage()))
            return; // the list stays for the user to mend
        // Accepted as all pages, so that the printer system cuts nothing, and then narrowed.
        all->setChecked(true);
        QPrintDialog::accept();
        if (result() != QDialog::Accepted) {
            pages->setChecked(true);
            return;
        }
        printer()->setPrintRange(QPrinter::PageRange);
        printer()->setPageRanges(ranges);
    }
};

QString percent(qreal zoom)
{
    return QString::number(zoom * 100, 'f', 1) + u'%';
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(const ReportLayout &layout, QPrinter &printer, Print print, QWidget *parent)
    : QDialog(parent), m_layout(&layout), m_printer(printer), m_print(std::move(print))
{
    PreparePage(m_printer, layout);
    m_view = new ReportPreviewView(layout, m_printer.pageLayout(), m_printer.resolution(), this);

    auto *bar = new QToolBar(this);
    m_fitting = new QActionGroup(this);
    m_fitWidth = toolAction(bar, tr("Fit width"), "zoom-fit-width");
    m_fitPage = toolAction(bar, tr("Fit page"), "zoom-fit-best", "zoom-fit-page");
    for (QAction *fit : {m_fitWidth, m_fitPage}) {
        fit->setCheckable(true);
        m_fitting->addAction(fit);
    }
    m_zoom = new QComboBox(bar);
    m_zoom->setEditable(true);
    m_zoom->setMinimumContentsLength(7);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is the zoom: completing "5" to "50%" would change it.
    m_zoom->setCompleter(nullptr);
    for (const char *level : {"12.5%", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "400%", "800%"})
        m_zoom->addItem(QString::fromLatin1(level));
    bar->addWidget(m_zoom);
    QAction *zoomIn = toolAction(bar, tr("Zoom in"), "zoom-in");
    QAction *zoomOut = toolAction(bar, tr("Zoom out"), "zoom-out");
    // "=" is "+" without the shift key on many keyboards.
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOut->setShortcuts(QKeySequence::ZoomOut);
    bar->addSeparator();

    m_first = toolAction(bar, tr("First page"), "go-first");
    m_previous = toolAction(bar, tr("Previous page"), "go-previous");
    m_pageNumber = new QLineEdit(bar);
    m_pageNumber->setAlignment(Qt::AlignRight);
    // Digits only, but every entry is taken, so that one that names no page (0, nothing) puts the
    // current page back; one past the end shows the last page.
    m_pageNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")),
                                                               m_pageNumber));
    m_pageNumber->setMaximumWidth(m_pageNumber->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    bar->addWidget(m_pageNumber);
    m_pageTotal = new QLabel(bar);
    m_pageTotal->setText(QStringLiteral(" / %1").arg(m_view->pageCount()));
    bar->addWidget(m_pageTotal);
    m_next = toolAction(bar, tr("Next page"), "go-next");
    m_last = toolAction(bar, tr("Last page"), "go-last");
    m_first->setShortcuts({QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)});
    m_last->setShortcuts({QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)});
    bar->addSeparator();

    auto *modes = new QActionGroup(this);
    const std::array<std::pair<QAction *, ViewMode>, 3> shows {{
        {toolAction(bar, tr("Show single page"), "view-pages-single"), ViewMode::SinglePage},
        {toolAction(bar, tr("Show facing pages"), "view-pages-facing"), ViewMode::FacingPages},
        {toolAction(bar, tr("Show overview of all pages"), "view-pages-overview"), ViewMode::AllPages},
    }};
    for (const auto &[action, mode] : shows) {
        action->setCheckable(true);
        modes->addAction(action);
        connect(action, &QAction::triggered, m_view, [this, mode = mode] { m_view->setViewMode(mode); });
    }
    shows[0].first->setChecked(true);
    bar->addSeparator();
    QAction *printAction = toolAction(bar, tr("Print"), "document-print", "printer");

    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->setSpacing(0);
    layoutBox->addWidget(bar);
    layoutBox->addWidget(m_view);

    connect(m_fitWidth, &QAction::triggered, m_view, [this] { m_view->setZoomMode(ZoomMode::FitToWidth); });
    connect(m_fitPage, &QAction::triggered, m_view, [this] { m_view->setZoomMode(ZoomMode::FitInView); });
    connect(zoomIn, &QAction::triggered, m_view, [this] { m_view->zoomIn(); });
    connect(zoomOut, &QAction::triggered, m_view, [this] { m_view->zoomOut(); });
    const auto zoomTo = [this](const QString &text) {
        QString number = text;
        number.remove(u'%');
        bool ok = false;
        const double value = number.trimmed().toDouble(&ok);
        if (ok && value > 0)
            m_view->setZoomFactor(value / 100);
        else
            showState();
    };
    connect(m_zoom, &QComboBox::textActivated, m_view, zoomTo);
    // Only another zoom than the one shown changes it: the box losing the focus to a click leaves
    // the view as it is (the zoom shown is rounded, and taking it back would end a fitting).
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, m_view, [this, zoomTo] {
        if (m_zoom->currentText() != percent(m_view->zoomFactor()))
            zoomTo(m_zoom->currentText());
    });
    connect(m_first, &QAction::triggered, m_view, [this] { m_view->setCurrentPage(1); });
    connect(m_previous, &QAction::triggered, m_view, [this] { m_view->setCurrentPage(m_view->currentPage() - 1); });
    connect(m_next, &QAction::triggered, m_view, [this] { m_view->setCurrentPage(m_view->currentPage() + 1); });
    connect(m_last, &QAction::triggered, m_view, [this] { m_view->setCurrentPage(m_view->pageCount()); });
    connect(m_pageNumber, &QLineEdit::editingFinished, m_view, [this] {
        bool ok = false;
        const int page = m_pageNumber->text().toInt(&ok);
        // Enter goes to the typed page; leaving the box goes there only when it is another page,
        // so that a click elsewhere never moves the view.
        const bool entered = m_pageNumber->hasFocus();
        if (m_pageNumber->isModified() && ok && page >= 1
            && (entered || qMin(page, m_view->pageCount()) != m_view->currentPage()))
            m_view->setCurrentPage(page);
        showState();
    });
    connect(printAction, &QAction::triggered, this, &ReportPreviewDialog::printReport);
    connect(m_view, &ReportPreviewView::previewChanged, this, &ReportPreviewDialog::showState);

    showState();
    m_view->setFocus();
}

// The boxes outlive this part of the dialog: the focus they lose while the dialog goes
// must not reach handlers that read its members.
ReportPreviewDialog::~ReportPreviewDialog()
{
    disconnect(m_zoom->lineEdit(), nullptr, m_view, nullptr);
    disconnect(m_pageNumber, nullptr, m_view, nullptr);
}

void ReportPreviewDialog::setReport(const ReportLayout &layout, Print print)
{
    m_layout = &layout;
    m_print = std::move(print);
    m_printed = true;
    PreparePage(m_printer, layout);
    m_view->setReport(layout, m_printer.pageLayout(), m_printer.resolution());
    m_pageTotal->setText(QStringLiteral(" / %1").arg(m_view->pageCount()));
    showState();
    m_view->setFocus();
}

int ReportPreviewDialog::pageCount() const
{
    return m_view->pageCount();
}

void ReportPreviewDialog::showState()
{
    const int page = m_view->currentPage();
    const int count = m_view->pageCount();
    const bool overview = m_view->viewMode() == ViewMode::AllPages;
    m_pageNumber->setText(QString::number(page));
    m_zoom->setEditText(percent(m_view->zoomFactor()));
    m_fitWidth->setChecked(m_view->zoomMode() == ZoomMode::FitToWidth);
    m_fitPage->setChecked(m_view->zoomMode() == ZoomMode::FitInView);
    m_fitting->setEnabled(!overview);
    m_pageNumber->setEnabled(!overview && count > 0);
    m_pageTotal->setEnabled(!overview);
    m_first->setEnabled(!overview && page > 1);
    m_previous->setEnabled(!overview && page > 1);
    m_next->setEnabled(!overview && page < count);
    m_last->setEnabled(!overview && page < count);
}

void ReportPreviewDialog::printReport()
{
    if (m_printer.outputFormat() != QPrinter::NativeFormat) {
        // No queue behind the printer: the print becomes a PDF file of the user's choosing.
        QString fileName = QFileDialog::getSaveFileName(this, tr("Export to PDF"), m_printer.outputFileName(),
                                                        QStringLiteral("*.pdf"));
        if (fileName.isEmpty())
            return; // cancelled, as the print dialog can be: the preview stays
        if (QFileInfo(fileName).suffix().isEmpty())
            fileName.append(QStringLiteral(".pdf"));
        m_printer.setOutputFileName(fileName);
        m_printed = m_print(*m_layout, m_printer);
        accept();
        return;
    }
    m_printer.setPrintRange(QPrinter::AllPages);
    m_printer.setFromTo(0, 0);
    RangePrintDialog dialog(&m_printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    dialog.setMinMax(1, qMax(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_printed = m_print(SheetsOf(*m_layout, ChosenSheets(m_printer, pageCount(), m_view->currentPage())), m_printer);
    accept();
}

QList<qsizetype> ChosenSheets(const QPrinter &printer, int count, int current)
{
    QList<qsizetype> sheets;
    switch (printer.printRange()) {
    case QPrinter::CurrentPage:
        if (current >= 1 && current <= count)
            sheets.append(current - 1);
        break;
    case QPrinter::PageRange:
        for (const QPageRanges::Range &range : printer.pageRanges().toRangeList())
            for (int page = qMax(1, range.from); page <= qMin(count, range.to); ++page)
                sheets.append(page - 1);
        break;
    default:
        for (int sheet = 0; sheet < count; ++sheet)
            sheets.append(sheet);
        break;
    }
    return sheets;
}

bool ShowReportPreview(const ReportLayout &layout, QPrinter &printer, const QString &caption,
                       const ReportPreviewDialog::Print &print)
{
    // Making the window, its tool bar and its pictures is much of what opening it costs.
    static QPointer<ReportPreviewDialog> kept;
    if (kept && &kept->printer() == &printer) {
        kept->setReport(layout, print);
    } else {
        delete kept;
        kept = new ReportPreviewDialog(layout, printer, print, QApplication::activeWindow());
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            kept->resize(screen->availableSize() * 0.8);
    }
    static const ReportLayout nothing;
    const QPointer<ReportPreviewDialog> dialog = kept;
    dialog->setWindowTitle(caption);
    dialog->exec();
    if (!dialog)
        return true; // closed with its parent
    const bool printed = dialog->printed();
    dialog->setReport(nothing, {}); // the report is the caller's
    return printed;
}
