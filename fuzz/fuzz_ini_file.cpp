// Any bytes as Vandrels.ini on disk, through the road the settings take to their file: the
// check that it is a regular file, the parsed text kept by the file's stamp, the lock and
// the temporary file of every write, in a scratch folder of its own for each input. Beyond
// the checks of IniSteps.h: the file ends as the same steps leave the bytes in memory; the
// temporary file of a killed write is gone once a write was made, and nothing else is left;
// the file rewritten in place is read anew; a FIFO in its place is refused and gets no lock
// file. Scratch folders are made in $TMPDIR (a memory file system keeps the syncs cheap).
// Nothing of an input outlives it (the FIFO read last drops what was parsed of the file),
// so the leak check holds for every input.
#include "IniSteps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <sys/stat.h>

namespace {

using fuzz_ini::check;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
          "the scratch file cannot be written");
}

// What the settings layer sees of a file: its sample of settings and every section's keys.
struct Seen
{
    fuzz_ini::Settings settings;
    QStringList sections;
    QList<QStringList> keys;
    friend bool operator==(const Seen &, const Seen &) = default;
};

template<typename Ini>
Seen seen(const Ini &ini)
{
    Seen s;
    s.settings = fuzz_ini::sample(ini, &s.sections, &s.keys);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QTemporaryDir scratch;
    check(scratch.isValid(), "no scratch folder can be made");
    const QString path = scratch.filePath(QStringLiteral("Vandrels.ini"));
    const QString lock = scratch.filePath(QStringLiteral(".Vandrels.ini.lock"));
    const QString killed = scratch.filePath(QStringLiteral(".Vandrels.ini.k1lled.tmp"));
    writeAll(path, input);
    writeAll(killed, "left by a write that was killed");

    fuzz_ini::HeldText inMemory{IniText(input)};
    fuzz_ini::exercise(inMemory);
    IniFile file(path);
    fuzz_ini::exercise(file);

    const QByteArray written = readAll(path);
    check(written == (inMemory.changed ? inMemory.text.toBytes() : input),
          "the file and the same steps in memory went apart");
    check(written == input || !QFile::exists(killed), "a killed write's temporary file outlived a write");
    const QStringList left = QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot);
    for (const QString &name : left)
        check(scratch.filePath(name) == path || scratch.filePath(name) == lock || scratch.filePath(name) == killed,
              "a write left a file behind");

    // Rewritten in place (the same inode, another size): the parsed text kept must not serve.
    QByteArray rewritten = input + "\r\n;";
    while (rewritten.size() == written.size())
        rewritten += ';';
    writeAll(path, rewritten);
    check(seen(file) == seen(fuzz_ini::HeldText{IniText(rewritten)}), "a file rewritten in place was read as before");

    // A FIFO in the file's place: refused at once, and no lock file is made for it.
    QFile::remove(path);
    QFile::remove(lock);
    check(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0, "no FIFO can be made");
    check(!file.edit([](IniText &text) {
        return text.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("value"));
    }),
          "a FIFO was written");
    check(!QFile::exists(lock), "a lock file was made for a FIFO");
    return 0;
}
