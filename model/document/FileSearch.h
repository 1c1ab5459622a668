#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// g_sFoundPath and g_sFoundFile (in ProgramState): what the user picked in a search window,
// emptied by the locator before it shows one and read after it closes.
#include "core/ProgramState.h"

// The search windows "Find files on disk" and "Find path on disk", which the windows layer
// installs. One is shown modally on the drive, ready to look for the name; what the user
// picks lands in g_sFoundPath and g_sFoundFile. Without them nothing is shown and nothing
// is found.
enum class SearchWindowKind { File, Path };
struct SearchWindowRequest
{
    SearchWindowKind kind = SearchWindowKind::File;
    QString drive;
    bool recurse = false;
    QString searchFor;
};
using SearchWindowService = std::function<void(const SearchWindowRequest &)>;
void InstallSearchWindowService(SearchWindowService service);
void ShowSearchWindow(const SearchWindowRequest &request);

// Volumes stand in for drives: the root folders of the mounted real volumes (no pseudo or
// memory file systems), sorted, "/" always first.
QStringList MountedVolumes();
// The volume root that holds an absolute path: the longest volume root that is the path
// itself or one of its parent folders; "/" when no other volume does.
QString VolumeOf(const QString &absolutePath);
// Tests fix the volume list; an empty list goes back to the machine's own.
void SetMountedVolumesForTests(const QStringList &roots);

// A search pattern is one bare file name: no "/", not "." or "..". "*" stands for any run
// of characters, "?" for one; an empty pattern and "*.*" match every name.
bool IsSearchPattern(const QString &pattern);
// Letter case is ignored.
bool MatchesPattern(const QString &name, const QString &pattern);

// Told of each file found, with its full path and the number found so far.
using FoundFileHandler = std::function<void(const QString &file, int32_t filesFound)>;

// The stop request for the running search; it is read as each folder is entered.
void SetStopSearch(bool stop);

// Searches the folder (and, when asked, its subfolders, depth first in name order) for
// normal files whose names match the pattern. Names beginning with "." are skipped, links to
// folders are not followed, no folder is entered twice, pseudo file systems and unreadable
// folders are skipped. Yields to the event loop as each folder is entered and after each
// file found. Returns the number of files found (0 for a pattern that is not a bare name, or
// when a search is already running).
int32_t FindFiles(const QString &folder, const QString &pattern, QStringList &foundFiles, bool recurse,
                  const FoundFileHandler &onFound = {});

// File-system types the search never enters (proc, sysfs, devtmpfs, ...).
bool IsPseudoFileSystem(const QByteArray &type);
