#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text files of the program (documents and the INI file) are written in UTF-8, but files
// of the Windows program, and lines typed in by hand, may be Windows-1252. The encoding is
// decided line by line, so that one such byte never re-encodes the lines around it.

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing
// beyond U+10FFFF).
bool IsValidUtf8(QByteArrayView bytes);

// One line's bytes (no line end): UTF-8 when valid, else Windows-1252. A byte-order mark
// is an ordinary character here.
QString DecodeLine(QByteArrayView bytes);

// The lines of a text held as bytes, taken one at a time: CR LF, CR and LF each end a
// line; the end of the text ends the last line, and a text ending in a line end has no
// empty line after it. Only the bytes are kept, so that reading costs memory in
// proportion to the file, whatever its number of lines.
class ByteLines
{
public:
    ByteLines() = default;
    // A leading byte-order mark is dropped.
    explicit ByteLines(QByteArray bytes);

    // The next line, decoded; false past the end.
    bool next(QString &line);
    // The next line's bytes, not decoded (valid until the object changes); false past the end.
    bool nextBytes(QByteArrayView &line);
    // Every line of the text, counted once from its start whatever has been read.
    qint64 count() const;
    // Lines taken so far: the number of the last line next() gave.
    qint64 taken() const { return m_taken; }

private:
    QByteArray m_bytes;
    qsizetype m_start = 0; // first byte after the BOM
    qsizetype m_pos = 0;
    qint64 m_taken = 0;
    mutable qint64 m_count = -1;
};
