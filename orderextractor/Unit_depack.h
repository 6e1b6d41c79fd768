#pragma once
// The never-shown form that reads order files (".export") and writes their
// pages: picture files, one PDF per page, or one PDF for a whole run, at full
// size or as reduced previews carrying nine "VIEW" marks.
#include <hpdf.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/form.h"

class QPainter;

namespace orderextractor {

// Run parameters, filled by the main window and handed over by value.
struct TDepackParam {
  QString DestDir;       // ends with "/"
  QString TempDir;       // the program's private temporary folder
  int OutputFormat = 0;  // 0 picture files, 1 one PDF per page, 2 one PDF for the run
  QString MultiPdfName;  // file name of the run's PDF (format 2)
  bool Preview = false;  // reduced previews with marks instead of full pages
};

// The run's event receiver: kind ("OK", "ERR", "PROGRESS", "NEXTFILE"), text, value.
using TDepackEvent = std::function<void(const QString& kind, const QString& text, const QString& value)>;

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

// A decoded page picture with the resolution stored in its bytes.
struct TPagePicture {
  QImage Image;
  double DpiX = 96.0;
  double DpiY = 96.0;
  bool IsNull() const { return Image.isNull(); }
};

// Resolution stored in a JPEG (JFIF density, else EXIF resolution) or PNG
// (pHYs); 96 dpi each way when the picture stores none.
struct TResolution {
  double X = 96.0;
  double Y = 96.0;
};
TResolution ReadPictureResolution(const QByteArray& bytes);

// Names derived from a page name.
bool IsJpegPageName(const QString& pageName);            // ends in ".jpg" exactly
QString PdfPageName(const QString& pageName);            // up to the first ".", then "pdf"
QString MultiPdfLogName(const QString& pageName);        // before the first "."
bool IsPlainPageName(const QString& pageName);           // usable as a file name in the folder

// Size of a preview: width + height = 1000 or 2000, proportions kept.
QSize ThumbnailSize(int w, int h);
// PDF page size in points for w x h pixels at dpiX x dpiY.
QSizeF PdfPageSize(int w, int h, double dpiX, double dpiY);

// One "VIEW" mark of a preview: top-left corner and gradient angle in degrees.
struct TWatermarkMark {
  double X = 0;
  double Y = 0;
  int Angle = 0;
};
// Places the nine marks of a w x h preview for a text of tw x th; `random`
// gives 0 .. bound-1 (0 for the bound 0) and is called three times per mark.
QList<TWatermarkMark> PlaceWatermarks(int w, int h, double tw, double th,
                                      const std::function<int(int)>& random);

// A libharu document with the errors its handler recorded since the last check.
// Image pixels are not copied into libharu: each image's stream reads them at
// save time from memory we keep, or, for a document that collects a whole
// run, from a spill file in `spillDir`, so a run of hundreds of pages does not
// hold them all in memory.
class TPdfDocument {
 public:
  explicit TPdfDocument(const QString& spillDir = QString());
  ~TPdfDocument();
  TPdfDocument(const TPdfDocument&) = delete;
  TPdfDocument& operator=(const TPdfDocument&) = delete;

  HPDF_Doc Handle() const { return doc_; }
  bool IsValid() const { return doc_ != nullptr; }

  // An image of w x h pixels, 8 bits per component, 1 (grey) or 3 (RGB)
  // components, rows taken from `pixels` (`stride` bytes apart) or from
  // `bytes` when `pixels` is null. Null with `reason` set on failure.
  HPDF_Image AddRawImage(const QImage& pixels, const QByteArray& bytes, int w, int h, int components,
                         QString* reason);

  struct TError {
    HPDF_STATUS ErrorNo = 0;
    HPDF_STATUS DetailNo = 0;
  };
  QList<TError> Errors;
  bool ErrorOverflow = false;  // an error could not be recorded
  qint64 ImageBytes = 0;       // raw image bytes, for the 2 GB file limit
  int PageCount = 0;

  struct TImageSource;

 private:
  HPDF_Doc doc_ = nullptr;
  QString spillDir_;
  std::unique_ptr<QFile> spill_;
  std::vector<std::unique_ptr<TImageSource>> sources_;
};

class TForm_Depack : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_Depack(QWidget* parent = nullptr);
  ~TForm_Depack() override;

  bool Running = false;
  QString CurrentFile;
  QString ProgressTotal;
  TDepackEvent OnEvent;
  // The filler's length is (key mod FillerModulus) + seed; the customer
  // program uses the same value (setting "FillerModulus", default 13).
  int FillerModulus = 13;
  int32_t CurrentKey = 0;

  // The preview marks' random numbers: 0 for the bound 0, otherwise the
  // generator's value modulo the bound. Seeded with the time when the form is
  // made; tests seed it or replace Random.
  void SeedRandom(quint32 seed) { generator_.seed(seed); }
  std::function<int(int bound)> Random;

  // The run (called by the main window).
  void DepackFiles(const QStringList& files, const TDepackParam& param, TDepackEvent onEvent);
  void DepackPages(TExportContainer& container, int pageCount, const TDepackParam& param, TPdfDocument* doc);

  // Reader.
  std::unique_ptr<TExportContainer> LoadExportFile(const QString& path);  // throws platform::Error
  int ReadExportHeader(TExportContainer& container);
  QString ReadField(TExportContainer& container, int width);
  int ReadNumber(TExportContainer& container, int width);
  TPagePicture ReadPageImage(TExportContainer& container, int32_t key, const QString& logText, bool preview);
  // Decodes a JPEG or PNG picture (a preview when asked); a null picture when
  // it cannot be decoded, which the caller reports.
  TPagePicture DecodeImage(const QByteArray& bytes, bool preview, QString* reason = nullptr);
  static int32_t LayoutKey(const QString& text);
  void SendDepackEvent(const QString& kind, const QString& text, const QString& value);

  // Writers.
  void WritePageImage(TExportContainer& container, const TDepackParam& param);
  void WritePagePdf(TExportContainer& container, const TDepackParam& param);
  void AddPageToMultiPdf(TExportContainer& container, const TDepackParam& param, TPdfDocument& doc);
  void SaveMultiPdf(std::unique_ptr<TPdfDocument> doc, const TDepackParam& param);
  // One page holding the picture; false with `reason` when it was not added.
  bool AddPdfPage(TPdfDocument& doc, const TPagePicture& picture, const TDepackParam& param,
                  QString* reason = nullptr);
  bool SetPdfInfo(TPdfDocument& doc, const QString& title);
  QImage MakeThumbnail(const QByteArray& bytes, QString* reason = nullptr);
  void DrawWatermark(QPainter& g, int w, int h);
  // libharu's error callback: records the error in the document given as
  // user data; never throws back into libharu.
  static void HaruErrorHandler(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData) noexcept;
  // Reports the errors recorded since the last check as "ERR" lines and
  // clears them; false when there were any.
  bool HaruCheck(TPdfDocument& doc);
  // Saves a document to `path` through a temporary file beside it, so a
  // failed save never leaves a broken PDF under the final name.
  bool SavePdfFile(TPdfDocument& doc, const QString& path, QString* reason = nullptr);

  // The watermark's font family: "Times New Roman", or Liberation Serif,
  // which has its metrics.
  static QString WatermarkFamily();

 private:
  // Reads one page record after its name; the picture's bytes, or false
  // with `reason` when its length is out of range.
  bool ReadPageRecord(TExportContainer& container, int32_t key, QByteArray& picture, QString& reason);
  bool WritePicture(const TPagePicture& picture, const QString& path, bool jpeg, QString& reason);
  void PageFailed(const QString& logText, const QString& reason);
  void RefusePage(TExportContainer& container, const QString& logText);

  std::mt19937 generator_;
  // Buffers reused from page to page, sparing the cost of fresh memory for
  // every picture of an order.
  QImage jpegBuffer_;
  QImage rgbBuffer_;
};

extern TForm_Depack* Form_Depack;

}  // namespace orderextractor
