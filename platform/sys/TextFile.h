#pragma once
// Reading and writing the product's line-based text files.

#include <QString>
#include <QStringList>

namespace sys {

// Reads the lines of a text file. CR LF, LF and a lone CR all end a line; a
// line end at the very end of the file does not start another line. Each line
// is taken as UTF-8, or as Windows-1252 when it is not valid UTF-8, so files
// written on Windows still load. A UTF-8 byte-order mark at the start is
// dropped. False when the file cannot be read; so is anything that is not a
// regular file, and a file larger than MaxTextFileSize. error, when given,
// receives the system's description of the failure.
bool ReadTextLines(const QString& path, QStringList* lines, QString* error = nullptr);

// The largest text file the product reads (far beyond any album).
constexpr qint64 MaxTextFileSize = 64 * 1024 * 1024;

// Decodes one line's bytes as ReadTextLines does.
QString DecodeTextLine(const QByteArray& bytes);

// Splits a file's bytes into its lines as ReadTextLines does.
QStringList SplitTextLines(QByteArray data);

// Writes the lines as UTF-8, each followed by `lineEnd`. The file is replaced
// atomically: a temporary file beside it is written, synced to disk and
// renamed over the old one, so a failed or short write returns false and
// leaves the old file whole. A symbolic link is followed and its target
// replaced; an existing file keeps its permissions.
// error, when given, receives the system's description of a failure.
bool WriteTextLines(const QString& path, const QStringList& lines,
                    const QString& lineEnd = QStringLiteral("\r\n"), QString* error = nullptr);

// The same for bytes that are already encoded.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace sys
