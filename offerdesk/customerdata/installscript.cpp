/*
 * Reads an installer script's bytes and keeps them as lines, remembering the encoding so the
 * script is written back the same way. SetText picks the encoding from a leading byte-order mark,
 * strips the mark and splits the decoded text into Lines. Bytes joins Lines with CR LF and
 * re-encodes them, adding the same mark back. LoadFromFile and SaveToFile wrap these two. Defines
 * are found by splitting each line on spaces outside quotes. FindDefine inserts any missing define
 * at the top, so even GetDefine can change Lines.
 */
#include "offerdesk/customerdata/installscript.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/text/textfile.h"
#include "platform/text/textutil.h"

namespace offerdesk {

namespace {
// Matched exactly against a line's first token, so the keyword must be lower-case and stand alone.
const QString kDefine = QStringLiteral("#define");

QString WrittenDefine(const QString& name, const QString& value) {
  // The value is not escaped; for example, name MyAppName and value X give: #define MyAppName "X".
  // Callers are meant to test the value with IsSafeDefineValue first.
  return kDefine + u' ' + name + QStringLiteral(" \"") + value + u'"';
}
}  // namespace

TDefineTokens SplitDefineLine(const QString& line) {
  QStringList tokens;
  QString current;
  // Quotes are dropped, not kept, so "Offer Desk" becomes the single token Offer Desk.
  bool quoted = false;
  for (const QChar c : line) {
    if (c == u'"') {
      quoted = !quoted;
    } else if (c == u' ' && !quoted) {
      if (!current.isEmpty()) {
        tokens << current;
        current.clear();
      }
    } else {
      current += c;
    }
    // Stops at the third token and ignores the rest of the line. For #define A "B C" x, the space
    // after the closing quote pushes B C as the third token, and x is never read.
    if (tokens.size() == 3) break;
  }
  // A final token with no space after it still counts. After the break above, current is already
  // empty.
  if (tokens.size() < 3 && !current.isEmpty()) tokens << current;
  TDefineTokens t;
  if (tokens.size() > 0) t.First = tokens[0];
  if (tokens.size() > 1) t.Second = tokens[1];
  if (tokens.size() > 2) t.Third = tokens[2];
  return t;
}

bool IsSafeDefineValue(const QString& value) {
  return !value.contains(u'"') && !value.contains(u'\r') && !value.contains(u'\n');
}

void TScriptLines::SetText(const QByteArray& bytes) {
  QString text;
  // Only the first mark names the encoding; what follows it is text, even a
  // second mark (the decoders would drop it, and every save would lose one).
  constexpr auto keep = QStringConverter::Flag::ConvertInitialBom;
  // The mark is cut off before decoding, so Lines never start with it. Bytes adds it back on save.
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    FileEncoding = Encoding::Utf8Bom;
    QStringDecoder dec(QStringDecoder::Utf8, keep);
    text = dec(bytes.mid(3));
  } else if (bytes.startsWith("\xFF\xFE")) {
    FileEncoding = Encoding::Utf16LeBom;
    QStringDecoder dec(QStringDecoder::Utf16LE, keep);
    text = dec(bytes.mid(2));
  } else if (bytes.startsWith("\xFE\xFF")) {
    FileEncoding = Encoding::Utf16BeBom;
    QStringDecoder dec(QStringDecoder::Utf16BE, keep);
    text = dec(bytes.mid(2));
  } else {
    FileEncoding = Encoding::Ansi;
    // Any file without one of the three marks is decoded as Windows-1250, including UTF-8 written
    // without a mark.
    text = platform::FromWindows1250(bytes);
  }
  Lines = platform::SplitLines(text);
}

QByteArray TScriptLines::Bytes() const {
  const QString text = platform::JoinLinesCRLF(Lines);
  switch (FileEncoding) {
    case Encoding::Utf8Bom:
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LeBom: {
      QStringEncoder enc(QStringEncoder::Utf16LE);
      return QByteArray("\xFF\xFE") + QByteArray(enc(text));
    }
    case Encoding::Utf16BeBom: {
      QStringEncoder enc(QStringEncoder::Utf16BE);
      return QByteArray("\xFE\xFF") + QByteArray(enc(text));
    }
    case Encoding::Ansi:
      break;
  }
  // Ansi leaves the switch and ends up here.
  return platform::ToWindows1250(text);
}

bool TScriptLines::LoadFromFile(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  // Replaces both Lines and FileEncoding with what the file holds.
  SetText(f.readAll());
  return true;
}

bool TScriptLines::SaveToFile(const QString& path, QString* error) const {
  return platform::WriteFileAtomic(path, Bytes(), error);
}

int TScriptLines::FindDefine(const QString& name) {
  for (int i = 0; i < Lines.size(); ++i) {
    // Lines are trimmed only for the search, so indented defines match too. With duplicates, the
    // first one wins.
    const TDefineTokens t = SplitDefineLine(platform::Trim(Lines[i]));
    if (t.First == kDefine && t.Second == name) return i;
  }
  // A missing define gets an empty quoted value at index 0, which shifts every other line index by
  // one.
  Lines.insert(0, WrittenDefine(name, QString()));
  return 0;
}

QString TScriptLines::GetDefine(const QString& name) {
  // Split untrimmed, unlike the search: a tab right after the closing quote
  // is read as part of the value.
  return SplitDefineLine(Lines[FindDefine(name)]).Third;
}

void TScriptLines::SetDefine(const QString& name, const QString& value) {
  // The whole line is rewritten, so anything after the value on that line is lost.
  Lines[FindDefine(name)] = WrittenDefine(name, value);
}

}  // namespace offerdesk
