#pragma once
// The container of an order file (".export"): the base64 outer layer with
// "4" as fill character, decoded on demand while the fields are read front
// to back.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace orderextractor {

// The decoded content of an order file, read front to back. The outer base64
// layer is decoded on demand, so an order of several gigabytes never sits in
// memory twice; only the bytes being read are decoded.
class TExportContainer {
 public:
  // Over a base64 text held in memory (tests, small files).
  static std::unique_ptr<TExportContainer> FromText(QByteArray text);
  // Over an order file on disk; nullptr with `error` set when it cannot be opened.
  static std::unique_ptr<TExportContainer> FromFile(const QString& path, QString* error);

  qint64 Size() const { return size_; }
  qint64 Position() const { return pos_; }
  void SetPosition(qint64 p) { pos_ = p < 0 ? 0 : (p > size_ ? size_ : p); }
  qint64 Remaining() const { return size_ - pos_; }
  // Reads n decoded bytes at the position and moves past them. False, with
  // the position unchanged, when fewer than n remain or the file fails.
  bool Read(char* dst, qint64 n);
  bool Read(qint64 n, QByteArray& out);
  // The last read failure of the underlying file ("" when none).
  QString ErrorString() const { return error_; }

 private:
  TExportContainer() = default;
  bool FetchText(qint64 offset, qint64 len, const char*& text);

  QByteArray text_;                 // in-memory text (FromText)
  std::unique_ptr<QFile> file_;     // or the file (FromFile)
  QByteArray scratch_;              // text fetched from the file, reused
  qint64 textLen_ = 0;              // characters that count: a multiple of four
  qint64 size_ = 0;
  qint64 pos_ = 0;
  QString error_;
};

// The outer layer: standard base64 with "4" as fill character. Only whole
// groups of four are decoded; only the last group counts for the fill.
QByteArray DecodeExportText(const QByteArray& text);
// Bytes a base64 text of that length and ending decodes to.
qint64 DecodedExportSize(const char* text, qint64 len);

}  // namespace orderextractor
