#include "platform/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>

namespace {
ScriptedFileDialogs *g_scripted = nullptr;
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

} // namespace FileDialog

std::optional<QString> ShowFileDialog(const FileDialog::Request &request, QWidget *parent)
{
    if (g_scripted)
        return g_scripted->answer(request);

    const bool open = request.mode == FileDialog::Mode::Open;
    QFileDialog dialog(parent ? parent : QApplication::activeWindow(),
                       open ? QStringLiteral("Open") : QStringLiteral("Save As"), request.folder);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // A name that does not exist yet may be typed in both: the callers test it themselves.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = FileDialog::NameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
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
