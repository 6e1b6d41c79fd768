/*
 * Converts between bytes and text for exchanged files and writes files atomically. Reading picks
 * the encoding from a byte-order mark, then tries strict UTF-8, then falls back to Windows-1250.
 * Writing uses one of four chosen encodings, and the line helpers split on any line end and join
 * with CR LF.
 */
#include "platform/text/textfile.h"

#include "platform/text/textutil.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

QString FromWindows1250(const QByteArray& bytes) {
  QStringDecoder dec("windows-1250");
  // Without a windows-1250 codec in the Qt build, the bytes are read as Latin-1, so reading still
  // yields text.
  if (!dec.isValid()) return QString::fromLatin1(bytes);
  return dec(bytes);
}

namespace {
// Unicode -> Windows-1250, taken from the decoder so both directions agree.
const QHash<char16_t, char>& Windows1250Table() {
  // Built once, on first use, by decoding each of the 256 bytes. The first byte that yields a
  // character keeps it, and bytes without a mapping are left out, so their characters encode as
  // "?".
  static const QHash<char16_t, char> table = [] {
    QHash<char16_t, char> t;
    QStringDecoder dec("windows-1250");
    for (int b = 0; b < 256; ++b) {
      const QByteArray byte(1, static_cast<char>(b));
      const QString u = dec.isValid() ? dec.decode(byte) : QString::fromLatin1(byte);
      if (u.size() == 1 && u[0] != QChar::ReplacementCharacter && !t.contains(u[0].unicode()))
        t.insert(u[0].unicode(), static_cast<char>(b));
    }
    return t;
  }();
  return table;
}
}  // namespace

QByteArray ToWindows1250(const QString& text) {
  // A character the code page lacks becomes "?", as the Windows conversion
  // writes it (the codec library would write the control character 0x1A).
  const auto& table = Windows1250Table();
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // A surrogate pair is one character outside the basic plane, and consuming both halves keeps
    // it from becoming two "?"; a lone surrogate has no table entry and becomes one "?".
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      ++i;  // one character outside the basic plane, one "?"
      out += '?';
      continue;
    }
    const auto it = table.constFind(c);
    out += it != table.constEnd() ? *it : '?';
  }
  return out;
}

QString DecodeText(const QByteArray& bytes) {
  // Only the first mark says the encoding; a second one right behind it is
  // text and stays, so that reading and writing again keeps the file's bytes.
  constexpr auto keep = QStringConverter::Flag::ConvertInitialBom;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    QStringDecoder dec(QStringDecoder::Utf8, keep);
    return dec(bytes.mid(3));
  }
  if (bytes.startsWith("\xFF\xFE")) {
    QStringDecoder dec(QStringDecoder::Utf16LE, keep);
    return dec(bytes.mid(2));
  }
  if (bytes.startsWith("\xFE\xFF")) {
    QStringDecoder dec(QStringDecoder::Utf16BE, keep);
    return dec(bytes.mid(2));
  }
  // Stateless decoding of the whole buffer sets hasError on any invalid sequence, which sends the
  // bytes to the Windows-1250 fallback; plain ASCII passes as UTF-8.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8(bytes);
  if (!utf8.hasError()) return s;
  return FromWindows1250(bytes);
}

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

QByteArray EncodeText(const QString& text, TextEncoding enc) {
  switch (enc) {
    case TextEncoding::Utf8:
      return text.toUtf8();
    case TextEncoding::Utf8Bom:
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LeBom: {
      QStringEncoder e(QStringEncoder::Utf16LE);
      // The encoder is built without the flag that writes a mark, so the mark is added once by
      // hand in front.
      return QByteArray("\xFF\xFE") + QByteArray(e(text));
    }
    case TextEncoding::Windows1250:
      return ToWindows1250(text);
  }
  return {};
}

bool IsWriteProtected(const QString& path) {
  const QFileInfo fi(path);
  // A file that does not exist is never protected, so new files can always be created.
  return fi.exists() && (!fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner));
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile f(path);
  // If any step fails, commit is either never reached or fails, QSaveFile discards its temporary
  // file, and the target keeps its old contents.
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
