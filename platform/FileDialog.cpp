#include "platform/FileDialog.h"

#include <QRegularExpression>

namespace {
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

QString WithFilterSuffix(const QString &path, const QString &nameFilter)
{
    static const QRegularExpression onePattern(QStringLiteral("\\(\\s*\\*\\.([A-Za-z0-9]+)\\s*\\)\\s*$"));
    const QRegularExpressionMatch match = onePattern.match(nameFilter);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = QStringView(path).mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (!match.hasMatch() || name.isEmpty() || (dot >= 0 && dot + 1 < name.size()))
        return path;
    return path + (dot >= 0 ? QString() : QStringLiteral(".")) + match.captured(1);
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
    requests.append(request);
    if (answerer)
        return answerer(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return std::nullopt;
}
