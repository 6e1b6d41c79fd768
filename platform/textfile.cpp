/*
 * Reads text files whose encoding is not known and writes lines back as CRLF text in a chosen
 * encoding. On reading, a byte-order mark decides the encoding and is dropped; without one, the
 * bytes are tried as strict UTF-8, and any invalid sequence sends the whole buffer to
 * Windows-1250. ReadTextLines builds on ReadTextFile and SplitLines. WriteTextLinesCRLF joins the
 * lines, encodes them with EncodeText and hands the bytes to WriteFileAtomic.
 */
#include "platform/textfile.h"

#include "platform/textutil.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

// When this Qt build has no windows-1250 codec, this falls back to Latin-1, so each byte still
// becomes one character instead of the call failing.
QString FromWindows1250(const QByteArray& bytes) {
  QStringDecoder dec("windows-1250");
  if (!dec.isValid()) return QString::fromLatin1(bytes);
  return dec(bytes);
}

// Same fallback as on reading: without the codec, the text goes out as Latin-1.
QByteArray ToWindows1250(const QString& text) {
  QStringEncoder enc("windows-1250");
  if (!enc.isValid()) return text.toLatin1();
  return enc(text);
}

QString DecodeText(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) {
    QStringDecoder dec(QStringDecoder::Utf16LE);
    return dec(bytes.mid(2));
  }
  if (bytes.startsWith("\xFE\xFF")) {
    QStringDecoder dec(QStringDecoder::Utf16BE);
    return dec(bytes.mid(2));
  }
  // Stateless, so nothing is held back for a later call and hasError judges this whole buffer at
  // once.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8(bytes);
  if (!utf8.hasError()) return s;
  // Example: one byte above 0x7F followed by ASCII is invalid UTF-8, so the whole file is decoded
  // as Windows-1250, not just that byte.
  return FromWindows1250(bytes);
}

// Answers false only when the file cannot be opened, and then `text` is left untouched; an empty
// file gives empty text and true.
bool ReadTextFile(const QString& path, QString& text) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  text = DecodeText(f.readAll());
  return true;
}

bool ReadTextLines(const QString& path, QStringList& lines) {
  QString text;
  if (!ReadTextFile(path, text)) return false;
  lines = SplitLines(text);
  return true;
}

// Plain Utf8 writes no mark; the BOM variants put the same marks in front that DecodeText strips
// on reading. A value outside the listed cases gives no bytes.
QByteArray EncodeText(const QString& text, TextEncoding enc) {
  switch (enc) {
    case TextEncoding::Utf8:
      return text.toUtf8();
    case TextEncoding::Utf8Bom:
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LeBom: {
      QStringEncoder e(QStringEncoder::Utf16LE);
      return QByteArray("\xFF\xFE") + QByteArray(e(text));
    }
    case TextEncoding::Windows1250:
      return ToWindows1250(text);
  }
  return {};
}

bool IsWriteProtected(const QString& path) {
  const QFileInfo fi(path);
  // A missing file counts as not protected. An existing one counts as protected when either Qt's
  // writability check or the owner's write bit says no.
  return fi.exists() && (!fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner));
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error) {
  // QSaveFile writes beside the target and replaces it only on commit, so any failure leaves an
  // existing file as it was. A short write counts as a failure; `error` may be null.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

bool WriteTextLinesCRLF(const QString& path, const QStringList& lines, TextEncoding enc,
                        QString* error) {
  return WriteFileAtomic(path, EncodeText(JoinLinesCRLF(lines), enc), error);
}

}  // namespace platform
