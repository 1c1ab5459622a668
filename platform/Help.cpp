#include "platform/Help.h"
#include "platform/Application.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl &)> g_opener;
}

namespace Help {

QString HelpFilePath() { return App::Path() + QStringLiteral("/help70.chm"); }

bool ShowHelpFile()
{
    // A local file URL: the desktop picks the viewer; no shell sees the path.
    const QUrl url = QUrl::fromLocalFile(HelpFilePath());
    return g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
}

void SetOpenerForTests(std::function<bool(const QUrl &)> opener) { g_opener = std::move(opener); }

} // namespace Help
