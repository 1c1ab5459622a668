#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class ReportPreviewView;
struct ReportLayout;

// The modal preview of a laid-out report: the sheets on the printer's paper, with the printer's
// zoom, page and view controls and its own print button.
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    using Print = std::function<bool(const ReportLayout &, QPrinter &)>;

    // The print button prints through `print` on `printer`, once the print dialog has set it.
    ReportPreviewDialog(const ReportLayout &layout, QPrinter &printer, Print print, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    // Shows another report, from its first page, printed through `print`.
    void setReport(const ReportLayout &layout, Print print);

    QPrinter &printer() const { return m_printer; }
    int pageCount() const;
    // False when the print button's print failed; true when there was none.
    bool printed() const { return m_printed; }

private:
    void printReport();
    void showState();

    const ReportLayout *m_layout;
    QPrinter &m_printer;
    Print m_print;
    bool m_printed = true;
    ReportPreviewView *m_view = nullptr;
    QComboBox *m_zoom = nullptr;
    QLineEdit *m_pageNumber = nullptr;
    QLabel *m_pageTotal = nullptr;
    QActionGroup *m_fitting = nullptr;
    QAction *m_fitWidth = nullptr;
    QAction *m_fitPage = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
};

// The sheets (counted from 0, in order) of the range the print dialog left on `printer`: all
// of `count`, from-to or a list of pages, or the `current` one (counted from 1).
QList<qsizetype> ChosenSheets(const QPrinter &printer, int count, int current);

// Shows the preview captioned with the report's caption, modally. False when its print button's
// print failed. The preview window is made once and kept for the next preview on the same
// printer.
bool ShowReportPreview(const ReportLayout &layout, QPrinter &printer, const QString &caption,
                       const ReportPreviewDialog::Print &print);
