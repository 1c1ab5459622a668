/*
 * Turns "description|pattern" filter text into dialog name filters, adds the chosen filter's
 * suffix to a name typed into Save, and routes each dialog request. ShowFileDialog gives a live
 * ScriptedFileDialogs the first say, then the installed service, and otherwise reports a cancel. A
 * ScriptedFileDialogs registers itself on construction and withdraws on destruction.
 */
#include "platform/FileDialog.h"

#include <QRegularExpression>

namespace {
// Points to the most recently constructed scripted answerer; the destructor clears it only if it
// still points to that object.
ScriptedFileDialogs *g_scripted = nullptr;
FileDialogService &service()
{
    static FileDialogService installed; // made on first use, whatever the order of static objects
    return installed;
}
}

namespace FileDialog {

QStringList NameFilters(const QString &filter)
{
    // The description may show its own "(*.csv)"; the pattern that follows is what counts.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // Takes description and pattern in pairs; a last description without a pattern is dropped.
    // "CSV (*.csv)|*.csv; *.txt" becomes "CSV (*.csv *.txt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        QStringList trimmed;
        for (const QString &p : patterns)
            if (!p.trimmed().isEmpty())
                trimmed.append(p.trimmed());
        if (trimmed.isEmpty())
            continue;
        filters.append(description.trimmed() + QStringLiteral(" (") + trimmed.join(u' ') + u')');
    }
    return filters;
}

QString FilterSuffix(const QString &nameFilter)
{
    // Matches only a single plain pattern at the end: "(*.xls)" gives "xls", "(*.csv *.txt)" gives
    // nothing.
    static const QRegularExpression onePattern(QStringLiteral("\\(\\s*\\*\\.([A-Za-z0-9]+)\\s*\\)\\s*$"));
    return onePattern.match(nameFilter).captured(1);
}

QString WithFilterSuffix(const QString &path, const Request &request, const QString &chosenNameFilter)
{
    const QString suffix = FilterSuffix(chosenNameFilter);
    const QStringView name = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
    // A path ending in "/" has no name and is returned as it is.
    if (suffix.isEmpty() || name.isEmpty())
        return path;
    QStringList kept = request.keptSuffixes;
    for (const QString &filter : NameFilters(request.filter))
        kept.append(FilterSuffix(filter));
    kept.append(suffix);
    // Comparing with the dot in front keeps "report.xls" from counting as ending in "ls"; a kept
    // suffix that is empty is skipped.
    for (const QString &own : std::as_const(kept))
        if (!own.isEmpty() && name.endsWith(QStringLiteral(".") + own, Qt::CaseInsensitive))
            return path;
    // A name that ends in a dot takes the suffix after it.
    return path + (name.endsWith(u'.') ? QString() : QStringLiteral(".")) + suffix;
}

} // namespace FileDialog

void InstallFileDialogService(FileDialogService dialog) { service() = std::move(dialog); }

std::optional<QString> ShowFileDialog(const FileDialog::Request &request)
{
    if (g_scripted)
        return g_scripted->answer(request);
    if (service())
        return service()(request);
    return std::nullopt;
}

ScriptedFileDialogs::ScriptedFileDialogs() { g_scripted = this; }

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    if (g_scripted == this)
        g_scripted = nullptr;
}

void ScriptedFileDialogs::queue(const QString &chosenPath) { m_answers.append(chosenPath); }
void ScriptedFileDialogs::queueCancel() { m_answers.append(std::nullopt); }

std::optional<QString> ScriptedFileDialogs::answer(const FileDialog::Request &request)
{
    // Every request is recorded before it is answered; the callback wins over the queue, and the
    // queue is answered oldest first.
    requests.append(request);
    if (answerer)
        return answerer(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return std::nullopt;
}
