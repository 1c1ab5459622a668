/*
 * Searches folders for files whose names match a wildcard pattern, and presents the mounted
 * volumes as drive roots. FindFiles keeps a stack of folder paths that end in "/" and takes one at
 * a time. For each one it checks the stop flag, skips pseudo mount points and folders already seen
 * by device and inode, and takes the files and subfolders that listFolder returns in name order.
 * g_searchRunning keeps a second search from starting while the first yields to the event loop.
 * The search windows are reached only through the service held in searchWindows.
 */
#include "document/FileSearch.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

// Set only by SetStopSearch and read by FindFiles each time it takes a folder. FindFiles never
// clears it, so after SetStopSearch(true) every later search stops before its first folder until
// SetStopSearch(false).
bool g_bStopSearch = false;
// True for the whole of a FindFiles call. If the event processing in yieldToEvents starts another
// search, that nested call returns 0 at once.
bool g_searchRunning = false;
std::optional<QStringList> g_volumesForTests;
SearchWindowService &searchWindows()
{
    static SearchWindowService installed; // made on first use, whatever the order of static objects
    return installed;
}

// Memory file systems hold no files worth offering as a drive.
bool isMemoryFileSystem(const QByteArray &type) { return type == "tmpfs" || type == "ramfs"; }

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool isAtOrBelow(const QString &path, const QString &root)
{
    // Matches whole path parts only: root "/mnt/a" holds "/mnt/a" and "/mnt/a/b" but not
    // "/mnt/ab". The comparison is case-sensitive.
    if (root == QLatin1String("/"))
        return path.startsWith(u'/');
    return path == root || (path.startsWith(root) && path.size() > root.size() && path[root.size()] == u'/');
}

// "\040" and the like in /proc/self/mounts stand for blanks and other bytes.
QByteArray unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Needs three characters after the backslash, so "\040" reads as octal 040, which is 32, a
        // blank. When those three are not an octal number, the backslash is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

// Mount points of pseudo file systems, read afresh for each search.
QSet<QString> pseudoMountPoints()
{
    QSet<QString> points;
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return points;
    const QList<QByteArray> lines = mounts.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        // Each line holds the device, mount point, type and more. Lines with fewer than three
        // fields, such as the empty one after the final newline, are skipped. When the file cannot
        // be opened, the set stays empty and no mount point is skipped.
        if (fields.size() < 3)
            continue;
        if (IsPseudoFileSystem(fields[2]))
            points.insert(withoutTrailingSlash(QFile::decodeName(unescapeMountField(fields[1]))));
    }
    return points;
}

void yieldToEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

bool byName(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // Letter case is ignored first. Names that are equal apart from case fall back to a
    // case-sensitive comparison, so "A" sorts before "a" and the order is fixed.
    return c != 0 ? c < 0 : a < b;
}

struct Listing
{
    QStringList files;   // matching names
    QStringList folders; // subfolder names
};

// One listing per folder: the files that match and the subfolders, both in name order.
Listing listFolder(const QString &folder, const QString &pattern, bool withFolders)
{
    Listing listing;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        if (name.startsWith(u'.'))
            continue;
        if (info.isDir()) {
            // Folders that are links are never listed, so the search never follows a link. With
            // withFolders false no folder is listed, and only the starting folder is searched.
            if (withFolders && !info.isSymLink())
                listing.folders.append(name);
        } else if (info.isFile() && MatchesPattern(name, pattern)) {
            listing.files.append(name);
        }
    }
    std::sort(listing.files.begin(), listing.files.end(), byName);
    std::sort(listing.folders.begin(), listing.folders.end(), byName);
    return listing;
}

// A folder's identity on disk, so that bind mounts cannot lead the search in a circle.
// Subfolders that are links never get here; the starting folder may be one.
std::optional<std::pair<quint64, quint64>> folderIdentity(const QString &folder)
{
    struct stat st {};
    // stat follows links, so a starting folder given as a link is known by its target. A path that
    // stat cannot read, or that is not a folder, gives nullopt, and FindFiles skips it.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return std::make_pair(quint64(st.st_dev), quint64(st.st_ino));
}

} // namespace

QStringList MountedVolumes()
{
    if (g_volumesForTests)
        return *g_volumesForTests;
    // Example: roots "/", "/mnt/b", "/mnt/a" and a second "/mnt/a" give "/", "/mnt/a", "/mnt/b".
    // Duplicates go, and "/" is kept out of the sort and put first.
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QByteArray type = volume.fileSystemType();
        if (IsPseudoFileSystem(type) || isMemoryFileSystem(type))
            continue;
        const QString root = withoutTrailingSlash(volume.rootPath());
        if (root != QLatin1String("/") && !roots.contains(root))
            roots.append(root);
    }
    std::sort(roots.begin(), roots.end());
    roots.prepend(QStringLiteral("/"));
    return roots;
}

QString VolumeOf(const QString &absolutePath)
{
    QString best = QStringLiteral("/");
    const QStringList roots = MountedVolumes();
    // The longest root wins: for "/mnt/a/x" with roots "/", "/mnt" and "/mnt/a", the answer is
    // "/mnt/a". A path below no other root keeps "/".
    for (const QString &root : roots)
        if (root.size() > best.size() && isAtOrBelow(absolutePath, root))
            best = root;
    return best;
}

void SetMountedVolumesForTests(const QStringList &roots)
{
    if (roots.isEmpty())
        g_volumesForTests.reset();
    else
        g_volumesForTests = roots;
}

bool IsPseudoFileSystem(const QByteArray &type)
{
    static const QSet<QByteArray> pseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs", "tracefs",
        "pstore", "bpf", "mqueue", "hugetlbfs", "configfs", "fusectl", "autofs", "binfmt_misc", "efivarfs",
        "rpc_pipefs", "nsfs", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal", "nfsd",
    };
    return pseudo.contains(type);
}

bool IsSearchPattern(const QString &pattern)
{
    return !pattern.contains(u'/') && !pattern.contains(QChar(0)) && pattern != QLatin1String(".")
           && pattern != QLatin1String("..");
}

bool MatchesPattern(const QString &name, const QString &pattern)
{
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        return true;
    // Greedy match with one backtrack point: the last "*" seen.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        // Trace of "ab.txt" against "*.txt": the star records p 0 and n 0. "." fails against "a",
        // so n goes back to 1; "." then fails against "b", so n goes to 2. Now "." matches and
        // "txt" follows, leaving p at the end, which is a match.
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

void SetStopSearch(bool stop) { g_bStopSearch = stop; }

int32_t FindFiles(const QString &folder, const QString &pattern, QStringList &foundFiles, bool recurse,
                  const FoundFileHandler &onFound)
{
    if (g_searchRunning || !IsSearchPattern(pattern))
        return 0;
    g_searchRunning = true;
    // Its destructor clears g_searchRunning on every way out, the break included.
    struct Running { ~Running() { g_searchRunning = false; } } running;

    const QSet<QString> skipped = pseudoMountPoints();
    QSet<std::pair<quint64, quint64>> visited;
    int32_t found = 0;

    // Depth first in name order: the subfolders of a folder are pushed in reverse.
    QStringList stack {folder.endsWith(u'/') ? folder : folder + u'/'};
    while (!stack.isEmpty()) {
        const QString current = stack.takeLast();
        yieldToEvents();
        if (g_bStopSearch)
            break;
        if (skipped.contains(withoutTrailingSlash(current)))
            continue;
        const auto identity = folderIdentity(current);
        if (!identity || visited.contains(*identity))
            continue;
        visited.insert(*identity);

        const Listing listing = listFolder(current, pattern, recurse);
        for (const QString &name : listing.files) {
            // current always ends in "/", so this is the full path. foundFiles is only appended
            // to, never cleared, while the count returned covers this search alone.
            const QString file = current + name;
            ++found;
            foundFiles.append(file);
            if (onFound)
                onFound(file, found);
            yieldToEvents();
        }
        // Pushing in reverse puts the first name on top: folders "a" and "b" go on as "b" then
        // "a", so "a" and everything below it are searched before "b".
        for (auto it = listing.folders.crbegin(); it != listing.folders.crend(); ++it)
            stack.append(current + *it + u'/');
    }
    return found;
}

void InstallSearchWindowService(SearchWindowService service) { searchWindows() = std::move(service); }

void ShowSearchWindow(const SearchWindowRequest &request)
{
    if (searchWindows())
        searchWindows()(request);
}
