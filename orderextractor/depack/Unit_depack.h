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

#include "orderextractor/order/exportcontainer.h"
#include "orderextractor/pdf/pdfdocument.h"
#include "orderextractor/order/picturemeta.h"
#include "orderextractor/pages/pagepicture.h"
#include "orderextractor/pages/watermark.h"
#include "platform/ui/form.h"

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

// Names derived from a page name.
bool IsJpegPageName(const QString& pageName);            // ends in ".jpg" exactly
QString PdfPageName(const QString& pageName);            // up to the first ".", then "pdf"
QString MultiPdfLogName(const QString& pageName);        // before the first "."
bool IsPlainPageName(const QString& pageName);           // usable as a file name in the folder

// The resolution of preview pictures, in every output format.
constexpr double kPreviewDpi = 96.0;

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
  // `asStored`: a JPEG or PNG page that a PDF page can hold as stored comes
  // back undecoded (full pages only).
  TPagePicture ReadPageImage(TExportContainer& container, int32_t key, const QString& logText, bool preview,
                             bool asStored = false);
  // Decodes a JPEG or PNG picture (a preview when asked); a null picture when
  // it cannot be decoded, which the caller reports.
  TPagePicture DecodeImage(const QByteArray& bytes, bool preview, QString* reason = nullptr,
                           bool asStored = false);
  static int32_t LayoutKey(const QString& text);
  void SendDepackEvent(const QString& kind, const QString& text, const QString& value);

  // Writers.
  void WritePageImage(TExportContainer& container, const TDepackParam& param);
  void WritePagePdf(TExportContainer& container, const TDepackParam& param);
  void AddPageToMultiPdf(TExportContainer& container, const TDepackParam& param, TPdfDocument& doc);
  void SaveMultiPdf(std::unique_ptr<TPdfDocument> doc, const TDepackParam& param);
  bool SetPdfInfo(TPdfDocument& doc, const QString& title);
  QImage MakeThumbnail(const QByteArray& bytes, QString* reason = nullptr);
  void DrawWatermark(QPainter& g, int w, int h);
  // libharu's error callback: records the error in the document given as
  // user data; never throws back into libharu.
  static void HaruErrorHandler(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData) noexcept {
    TPdfDocument::ErrorHandler(errorNo, detailNo, userData);
  }
  // Reports the errors recorded since the last check as "ERR" lines and
  // clears them; false when there were any.
  bool HaruCheck(TPdfDocument& doc);
  // Saves a document to `path` as a TOutputFile: a failed save never leaves
  // a broken PDF under the final name, and a link of that name is replaced.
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
  // One page holding the picture (AddPdfPage), libharu's errors reported;
  // false with `reason` when it was not added.
  bool AddReportedPage(TPdfDocument& doc, const TPagePicture& picture, QString& reason);
  // The line of a page that was written: green, or red for a damaged picture.
  void PageWritten(const QString& logText, const TPagePicture& picture);
  void RefusePage(TExportContainer& container, const QString& logText);

  std::mt19937 generator_;
  // Buffers reused from page to page, sparing the cost of fresh memory for
  // every picture of an order.
  QImage jpegBuffer_;
  QImage rgbBuffer_;
  // Pixels a picture may take, from the image allocation limit.
  static qint64 PixelByteLimit();
};

extern TForm_Depack* Form_Depack;

}  // namespace orderextractor
