#pragma once
// Reading and writing the text files the programs exchange with the Windows side.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// A byte-order mark decides (UTF-8, UTF-16 LE/BE); without one, valid UTF-8;
// otherwise Windows-1250.
QString DecodeText(const QByteArray& bytes);
// Reads a whole file; false when it cannot be opened.
bool ReadTextFile(const QString& path, QString& text);
// Reads a file into lines (CR LF, LF or CR end a line).
bool ReadTextLines(const QString& path, QStringList& lines);

enum class TextEncoding { Utf8, Utf8Bom, Utf16LeBom, Windows1250 };
QByteArray EncodeText(const QString& text, TextEncoding enc);

// An existing file marked read-only. The atomic write replaces a file by
// renaming, which would also replace such a file; callers refuse it instead,
// as writing in place would fail.
bool IsWriteProtected(const QString& path);
// Writes atomically (QSaveFile): a failure never leaves a truncated file.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Writes every line followed by CR LF, as the Windows-side programs expect.
bool WriteTextLinesCRLF(const QString& path, const QStringList& lines, TextEncoding enc,
                        QString* error = nullptr);

// Windows-1250 <-> Unicode, for texts stored by the customer program.
QString FromWindows1250(const QByteArray& bytes);
QByteArray ToWindows1250(const QString& text);

}  // namespace platform
