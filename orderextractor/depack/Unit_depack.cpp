#include "orderextractor/depack/Unit_depack.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "common/Unit_funpublic.h"
#include "orderextractor/depack/outputfile.h"
#include "orderextractor/pages/jpegcodec.h"
#include "orderextractor/pdf/pdfpage.h"
#include "orderextractor/pdf/pngstream.h"
#include "orderextractor/texts.h"
#include "platform/ui/application.h"
#include "platform/text/folders.h"
#include "platform/text/textfile.h"
#include "platform/text/textutil.h"

namespace orderextractor {

TForm_Depack* Form_Depack = nullptr;

namespace {

// Smallest page record after the name: seed, stored length, one picture byte.
constexpr qint64 kMinPageRecord = 32 + 4 + 16 + 1;

// A reader of a page picture of a known kind, over the bytes in memory,
// decoding the pixels as stored (no turn by the picture's orientation tag).
struct TPictureReader {
  TPictureReader(const QByteArray& bytes, TPictureKind kind) {
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setFormat(kind == TPictureKind::Jpeg ? "jpeg" : "png");
    reader.setAutoTransform(false);
  }
  QBuffer buffer;
  QImageReader reader;
};

// Why the decoder refused a picture that starts as a PNG does: what its
// chunks show, else what the decoder said.
QString DamagedPngReason(const QByteArray& bytes, const QImageReader& reader) {
  QString damage = PngDamage(bytes);
  if (damage.isEmpty()) damage = reader.errorString();
  return QStringLiteral("the picture is damaged: ") + damage;
}

}  // namespace

// ---------------------------------------------------------------------------
// Free helpers

bool IsJpegPageName(const QString& pageName) { return pageName.endsWith(QStringLiteral(".jpg"), Qt::CaseSensitive); }

QString PdfPageName(const QString& pageName) {
  const qsizetype dot = pageName.indexOf(u'.');
  return dot >= 0 ? pageName.left(dot + 1) + QStringLiteral("pdf") : QStringLiteral("pdf");
}

QString MultiPdfLogName(const QString& pageName) {
  const qsizetype dot = pageName.indexOf(u'.');
  return dot >= 0 ? pageName.left(dot) : QString();
}

bool IsPlainPageName(const QString& pageName) { return platform::IsConfinedName(pageName, false); }

// ---------------------------------------------------------------------------
// PDF documents

bool TForm_Depack::HaruCheck(TPdfDocument& doc) {
  if (!doc.HasErrors()) return true;
  const QList<TPdfDocument::TError> errors = std::exchange(doc.Errors, {});
  for (const auto& e : errors)
    SendDepackEvent(QStringLiteral("ERR"),
                    platform::Format(QStringLiteral("HaruError!!! ErrorNo: %x, DetailNo: %d"),
                                     static_cast<long long>(e.ErrorNo), static_cast<long long>(e.DetailNo)),
                    QString());
  if (doc.ErrorOverflow)
    SendDepackEvent(QStringLiteral("ERR"), QStringLiteral("HaruError!!! (out of memory)"), QString());
  doc.ErrorOverflow = false;
  if (doc.Handle()) HPDF_ResetError(doc.Handle());
  return false;
}

// ---------------------------------------------------------------------------
// The form

TForm_Depack::TForm_Depack(QWidget* parent) : platform::TForm(QStringLiteral("Form_Depack"), 5000, parent) {
  SetCaption(QStringLiteral("Form_Depack"));
  Form_Depack = this;
  // Two-page A3 spreads at 300 dpi and larger must decode.
  if (QImageReader::allocationLimit() < 1024) QImageReader::setAllocationLimit(1024);
  generator_.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
  Random = [this](int bound) { return bound <= 0 ? 0 : static_cast<int>(generator_() % static_cast<quint32>(bound)); };
}

TForm_Depack::~TForm_Depack() {
  if (Form_Depack == this) Form_Depack = nullptr;
}

void TForm_Depack::SendDepackEvent(const QString& kind, const QString& text, const QString& value) {
  if (OnEvent) OnEvent(kind, text, value);
}

int32_t TForm_Depack::LayoutKey(const QString& text) {
  uint32_t sum = 0;
  for (QChar c : text) sum += c.unicode();
  return static_cast<int32_t>(sum);
}

// ---------------------------------------------------------------------------
// Reader

std::unique_ptr<TExportContainer> TForm_Depack::LoadExportFile(const QString& path) {
  QString error;
  auto c = TExportContainer::FromFile(path, &error);
  if (!c) throw platform::Error(error);
  return c;
}

QString TForm_Depack::ReadField(TExportContainer& container, int width) {
  QByteArray buf(width, '0');
  if (width > 0 && container.Remaining() >= width) container.Read(buf.data(), width);
  const qsizetype nul = buf.indexOf('\0');
  if (nul >= 0) buf.truncate(nul);
  SendDepackEvent(QStringLiteral("PROGRESS"), QString::number(container.Position()), ProgressTotal);
  return platform::FromWindows1250(buf);
}

int TForm_Depack::ReadNumber(TExportContainer& container, int width) {
  return platform::StrToIntDef(ReadField(container, width), 0);
}

int TForm_Depack::ReadExportHeader(TExportContainer& container) {
  const QString id = ReadField(container, 16);
  CurrentKey = LayoutKey(id);
  const int count = ReadNumber(container, 4);
  SendDepackEvent(QStringLiteral("PROGRESS"), QString::number(container.Position()), ProgressTotal);
  return count;
}

bool TForm_Depack::ReadPageRecord(TExportContainer& container, int32_t key, QByteArray& picture, QString& reason) {
  const int seed = ReadNumber(container, 4);
  const int modulus = FillerModulus > 0 ? FillerModulus : 13;
  const qint64 filler = qint64(key % modulus) + seed;
  if (filler > 0 && filler <= container.Remaining()) container.SetPosition(container.Position() + filler);
  SendDepackEvent(QStringLiteral("PROGRESS"), QString::number(container.Position()), ProgressTotal);
  const QString stated = ReadField(container, 16);
  const std::optional<int32_t> number = platform::TryStrToInt(stated);
  if (!number) {
    // Read as 0 by the number rule, the length would come out as minus the
    // key: say what is really wrong with the field.
    reason = QStringLiteral("The stated picture length \"%1\" is not a number").arg(platform::Trim(stated));
    return false;
  }
  const qint64 length = qint64(*number) - key;
  if (length <= 0 || length > container.Remaining()) {
    reason = QStringLiteral("Picture length %1 is out of range (%2 bytes remain)")
                 .arg(QString::number(length), QString::number(container.Remaining()));
    return false;
  }
  if (!container.Read(length, picture)) {
    reason = container.ErrorString();
    return false;
  }
  return true;
}

TPagePicture TForm_Depack::ReadPageImage(TExportContainer& container, int32_t key, const QString& logText,
                                         bool preview, bool asStored) {
  QString reason = LangText(5004);
  TPagePicture pic;
  try {
    QByteArray bytes;
    if (ReadPageRecord(container, key, bytes, reason)) {
      pic = DecodeImage(bytes, preview, &reason, asStored);
      SendDepackEvent(QStringLiteral("PROGRESS"), QString::number(container.Position()), ProgressTotal);
    }
  } catch (const std::exception& e) {
    reason = QString::fromUtf8(e.what());
    pic = {};
  }
  if (pic.IsNull()) SendDepackEvent(QStringLiteral("ERR"), LangText(5005, logText, reason), QString());
  return pic;
}

qint64 TForm_Depack::PixelByteLimit() { return qint64(QImageReader::allocationLimit()) * 1024 * 1024; }

TPagePicture TForm_Depack::DecodeImage(const QByteArray& bytes, bool preview, QString* reason, bool asStored) {
  TPagePicture pic;
  const TPictureKind kind = PictureKind(bytes);
  if (kind == TPictureKind::None) return pic;
  TPictureReader picture(bytes, kind);
  QImageReader& reader = picture.reader;
  // A picture past the allocation limit is refused in every mode, before
  // any of its pixels are decoded (a preview would otherwise get through a
  // reduced decode, and a JPEG kept as stored through none).
  const QSize full = reader.size();
  if (full.isValid() && qint64(full.width()) * full.height() * 4 > PixelByteLimit()) {
    if (reason) *reason = QStringLiteral("picture too large (%1 x %2 pixels)").arg(QString::number(full.width()), QString::number(full.height()));
    return pic;
  }
  if (kind == TPictureKind::Jpeg && !JpegComplete(bytes)) pic.Damage = QStringLiteral("the picture is cut short");
  if (preview) {
    pic.Image = MakeThumbnail(bytes, reason);
    // A preview is a new picture, shown at the screen's resolution.
    pic.Image.setDotsPerMeterX(qRound(kPreviewDpi / 0.0254));
    pic.Image.setDotsPerMeterY(qRound(kPreviewDpi / 0.0254));
    return pic;
  }
  const TResolution res = ReadPictureResolution(bytes);
  pic.DpiX = res.X;
  pic.DpiY = res.Y;
  if (kind == TPictureKind::Jpeg && asStored && pic.Damage.isEmpty()) {
    TJpegHeader header;
    if (ReadJpegHeader(bytes, header) && header.Embeddable) {
      pic.Jpeg = bytes;
      pic.JpegSize = QSize(header.Width, header.Height);
      pic.JpegComponents = header.Components;
      return pic;
    }
  }
  // Any PNG the PDF cannot take as stored, a damaged one too, goes to the
  // decoder below, which decides as for every other page.
  if (kind == TPictureKind::Png && asStored && ReadPngStream(bytes, pic.Png)) return pic;
  QString damage;
  if (kind == TPictureKind::Jpeg && DecodeJpeg(bytes, jpegBuffer_, PixelByteLimit(), nullptr, &damage)) {
    jpegBuffer_.setDotsPerMeterX(qRound(res.X / 0.0254));
    jpegBuffer_.setDotsPerMeterY(qRound(res.Y / 0.0254));
    pic.Image = jpegBuffer_;
    if (pic.Damage.isEmpty()) pic.Damage = damage;
    return pic;
  }
  // PNG pages, and JPEG pages libjpeg leaves to the general reader (CMYK).
  if (!reader.read(&pic.Image)) {
    pic.Image = QImage();
    if (kind == TPictureKind::Png && reason) *reason = DamagedPngReason(bytes, reader);
    return pic;
  }
  pic.Image.setDotsPerMeterX(qRound(res.X / 0.0254));
  pic.Image.setDotsPerMeterY(qRound(res.Y / 0.0254));
  // Embedded colour profiles are not applied; keep none in the output.
  if (pic.Image.colorSpace().isValid()) pic.Image.setColorSpace(QColorSpace());
  return pic;
}

// ---------------------------------------------------------------------------
// Previews

QString TForm_Depack::WatermarkFamily() {
  static const QString family = QFontDatabase::hasFamily(QStringLiteral("Times New Roman"))
                                    ? QStringLiteral("Times New Roman")
                                    : QStringLiteral("Liberation Serif");
  return family;
}

QImage TForm_Depack::MakeThumbnail(const QByteArray& bytes, QString* reason) {
  const TPictureKind kind = PictureKind(bytes);
  if (kind == TPictureKind::None) return {};
  TPictureReader picture(bytes, kind);
  QImageReader& reader = picture.reader;
  const auto refused = [&]() {
    if (kind == TPictureKind::Png && reason) *reason = DamagedPngReason(bytes, reader);
    return QImage();
  };
  const QSize full = reader.size();
  const QSize target = ThumbnailSize(full.width(), full.height());
  if (target.isEmpty()) return refused();
  // The JPEG decoder reduces while decoding, far cheaper than a full decode.
  if (kind == TPictureKind::Jpeg && target.width() < full.width() && target.height() < full.height())
    reader.setScaledSize(target);
  QImage page;
  if (!reader.read(&page)) return refused();
  if (page.size() != target) page = page.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (page.isNull()) return {};
  QImage thumb = page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  page = QImage();
  if (thumb.isNull()) return {};
  thumb.setColorSpace(QColorSpace());
  {
    QPainter g(&thumb);
    DrawWatermark(g, thumb.width(), thumb.height());
  }
  return thumb;
}

void TForm_Depack::DrawWatermark(QPainter& g, int w, int h) {
  const int points = h / 20;
  if (points < 1) return;  // no font of size 0: the marks are not drawn
  QFont font(WatermarkFamily());
  font.setBold(true);
  // Points on a bitmap of 96 dots per inch.
  font.setPixelSize(std::max(1, qRound(points * 96.0 / 72.0)));
  const QFontMetricsF fm(font);
  const QString text = QStringLiteral("VIEW");
  const double tw = fm.horizontalAdvance(text);
  const double th = fm.height();
  const QColor c1(255, 255, 255, 200), c2(0, 0, 0, 100);
  g.save();
  g.setFont(font);
  g.setRenderHint(QPainter::TextAntialiasing, true);
  g.setRenderHint(QPainter::Antialiasing, true);
  for (const TWatermarkMark& m : PlaceWatermarks(w, h, tw, th, Random)) {
    // The gradient's ends lie on lines through the rectangle's outermost
    // corners, at the angle as given (not stretched with the rectangle).
    const double rad = m.Angle * M_PI / 180.0;
    const double cx = m.X + tw / 2, cy = m.Y + th / 2;
    const double half = (std::abs(tw * std::cos(rad)) + std::abs(th * std::sin(rad))) / 2;
    QLinearGradient grad(cx - std::cos(rad) * half, cy - std::sin(rad) * half, cx + std::cos(rad) * half,
                         cy + std::sin(rad) * half);
    grad.setColorAt(0, c1);
    grad.setColorAt(1, c2);
    g.setPen(QPen(QBrush(grad), 1));
    g.drawText(QRectF(m.X, m.Y, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  }
  g.restore();
}

// ---------------------------------------------------------------------------
// Writers

// The refused page's record is still read past, so the next page starts where it should.
void TForm_Depack::RefusePage(TExportContainer& container, const QString& logText) {
  QByteArray skipped;
  QString reason;
  ReadPageRecord(container, CurrentKey, skipped, reason);
  PageFailed(logText, QStringLiteral("the page name is not a plain file name"));
}

void TForm_Depack::PageFailed(const QString& logText, const QString& reason) {
  SendDepackEvent(QStringLiteral("ERR"), LangText(5006, logText, reason), QString());
}

void TForm_Depack::PageWritten(const QString& logText, const TPagePicture& picture) {
  if (picture.Damage.isEmpty())
    SendDepackEvent(QStringLiteral("OK"), LangText(5002, logText), QString());
  else
    SendDepackEvent(QStringLiteral("ERR"), LangText(5009, logText, picture.Damage), QString());
}

bool TForm_Depack::WritePicture(const TPagePicture& picture, const QString& path, bool jpeg, QString& reason) {
  TOutputFile file(path);
  if (!file.Open(&reason)) return false;
  if (jpeg) {
    // The encoder's default quality, as a new JPEG of the page.
    QByteArray bytes;
    if (!EncodeJpeg(picture.Image, 75, picture.DpiX, picture.DpiY, bytes, &reason)) return false;
    if (file.File().write(bytes) != bytes.size()) {
      reason = file.File().errorString();
      return false;
    }
  } else {
    QImageWriter writer(&file.File(), "png");
    if (!writer.write(picture.Image)) {
      reason = writer.errorString();
      return false;
    }
  }
  return file.Commit(&reason);
}

void TForm_Depack::WritePageImage(TExportContainer& container, const TDepackParam& param) {
  const QString name = ReadField(container, 32);
  const QString path = param.DestDir + name;
  if (!IsPlainPageName(name)) {
    RefusePage(container, CurrentFile + QStringLiteral("  ->  ") + name);
    return;
  }
  const QString logText = CurrentFile + QStringLiteral("  ->  ") + path;
  TPagePicture pic = ReadPageImage(container, CurrentKey, logText, param.Preview);
  if (pic.IsNull() || !Running) return;
  QString reason;
  if (WritePicture(pic, path, IsJpegPageName(name), reason))
    PageWritten(logText, pic);
  else
    PageFailed(logText, reason);
}

void TForm_Depack::WritePagePdf(TExportContainer& container, const TDepackParam& param) {
  const QString name = ReadField(container, 32);
  const QString outName = PdfPageName(name);
  const QString path = param.DestDir + outName;
  if (!IsPlainPageName(name) || !IsPlainPageName(outName)) {
    // Named as stored: the derived name (".pdf", "pdf") would not tell which page it was.
    RefusePage(container, CurrentFile + QStringLiteral("  ->  ") + name);
    return;
  }
  const QString logText = CurrentFile + QStringLiteral("  ->  ") + path;
  TPagePicture pic = ReadPageImage(container, CurrentKey, logText, param.Preview, true);
  if (pic.IsNull() || !Running) return;
  TPdfDocument doc;
  QString reason;
  bool ok = doc.IsValid();
  if (!ok) {
    HaruCheck(doc);
    reason = QStringLiteral("no PDF document could be made");
  }
  ok = ok && AddReportedPage(doc, pic, reason) && SetPdfInfo(doc, outName);
  const QString damage = pic.Damage;
  pic = {};
  if (ok && SavePdfFile(doc, path, &reason)) {
    TPagePicture written;
    written.Damage = damage;
    PageWritten(logText, written);
  } else {
    PageFailed(logText, reason.isEmpty() ? QStringLiteral("PDF error") : reason);
  }
}

void TForm_Depack::AddPageToMultiPdf(TExportContainer& container, const TDepackParam& param, TPdfDocument& doc) {
  const QString name = ReadField(container, 32);
  const QString logText = CurrentFile + QStringLiteral("  ->  ") + MultiPdfLogName(name);
  TPagePicture pic = ReadPageImage(container, CurrentKey, logText, param.Preview, true);
  if (!Running) return;
  if (pic.IsNull()) {
    doc.Incomplete = true;
    return;
  }
  QString reason;
  if (AddReportedPage(doc, pic, reason)) {
    PageWritten(logText, pic);
  } else {
    doc.Incomplete = true;
    PageFailed(logText, reason.isEmpty() ? QStringLiteral("PDF error") : reason);
  }
}

void TForm_Depack::SaveMultiPdf(std::unique_ptr<TPdfDocument> doc, const TDepackParam& param) {
  if (Running && doc && doc->IsValid()) {
    const QString path = param.DestDir + param.MultiPdfName;
    QString reason;
    if (!SetPdfInfo(*doc, param.MultiPdfName) || !SavePdfFile(*doc, path, &reason))
      PageFailed(path, reason.isEmpty() ? QStringLiteral("PDF error") : reason);
    else if (doc->Incomplete)
      // Saved, but an album printed from it would miss pages: an error, not a plain OK.
      SendDepackEvent(QStringLiteral("ERR"), LangText(5010, doc->PageCount, path), QString());
    else
      SendDepackEvent(QStringLiteral("OK"), LangText(5003, path), QString());
  }
  doc.reset();
}

bool TForm_Depack::AddReportedPage(TPdfDocument& doc, const TPagePicture& picture, QString& reason) {
  const bool added = AddPdfPage(doc, picture, &reason, &rgbBuffer_);
  return HaruCheck(doc) && added;
}

bool TForm_Depack::SetPdfInfo(TPdfDocument& doc, const QString& title) {
  // PDF text strings, so every viewer shows the names as they are.
  doc.SetInfoText(HPDF_INFO_TITLE, title);
  doc.SetInfoText(HPDF_INFO_SUBJECT, QStringLiteral("Tessaline"));
  doc.SetInfoText(HPDF_INFO_PRODUCER, QStringLiteral("Vantor :: Folivo"));
  return HaruCheck(doc);
}

bool TForm_Depack::SavePdfFile(TPdfDocument& doc, const QString& path, QString* reason) {
  TOutputFile file(path);
  if (!file.Open(reason)) return false;
  const QString tempPath = file.TempPath();
  const HPDF_STATUS saved = HPDF_SaveToFile(doc.Handle(), QFile::encodeName(tempPath).constData());
  if (!HaruCheck(doc) || saved != HPDF_OK) {
    if (reason) *reason = QStringLiteral("the PDF could not be saved");
    return false;
  }
  if (QFileInfo(tempPath).size() > kPdfFileLimit) {
    if (reason) *reason = QStringLiteral("the PDF file would exceed 2 GB");
    return false;
  }
  return file.Commit(reason);
}

// ---------------------------------------------------------------------------
// The run

void TForm_Depack::DepackPages(TExportContainer& container, int pageCount, const TDepackParam& param,
                               TPdfDocument* doc) {
  for (int page = 1; page <= pageCount && Running; ++page) {
    // A count beyond the data would only repeat the same failure page after
    // page: one line says where the file ends.
    if (container.Remaining() < kMinPageRecord) {
      SendDepackEvent(QStringLiteral("ERR"), LangText(5007, CurrentFile, page, pageCount), QString());
      if (doc) doc->Incomplete = true;
      break;
    }
    switch (param.OutputFormat) {
      case 0: WritePageImage(container, param); break;
      case 1: WritePagePdf(container, param); break;
      case 2:
        if (doc) AddPageToMultiPdf(container, param, *doc);
        break;
      default: break;
    }
  }
  SendDepackEvent(QStringLiteral("PROGRESS"), QStringLiteral("100"), QStringLiteral("100"));
}

void TForm_Depack::DepackFiles(const QStringList& files, const TDepackParam& param, TDepackEvent onEvent) {
  OnEvent = std::move(onEvent);
  Running = true;
  const QString errorPrefix = QStringLiteral("Depack error: ");
  std::unique_ptr<TPdfDocument> doc;
  try {
    if (param.OutputFormat < 0 || param.OutputFormat > 2) {
      SendDepackEvent(QStringLiteral("ERR"), errorPrefix + LangText(5008, param.OutputFormat), QString());
      Running = false;
      return;
    }
    if (param.OutputFormat == 2 && !IsPlainPageName(param.MultiPdfName))
      // The run's PDF goes into the destination folder and nowhere else.
      throw platform::Error(QStringLiteral("the PDF name \"") + param.MultiPdfName +
                            QStringLiteral("\" is not a plain file name"));
    if (param.OutputFormat == 2) {
      doc = std::make_unique<TPdfDocument>(param.TempDir.isEmpty() ? QDir::tempPath() : param.TempDir);
      if (!doc->IsValid()) {
        HaruCheck(*doc);
        throw platform::Error(QStringLiteral("no PDF document could be made"));
      }
    }
    for (const QString& file : files) {
      if (!Running) break;
      CurrentFile = file;
      std::unique_ptr<TExportContainer> container;
      try {
        container = LoadExportFile(file);
      } catch (const std::exception& e) {
        // The other files still go through; a multi-page PDF keeps their pages.
        SendDepackEvent(QStringLiteral("ERR"), errorPrefix + QString::fromUtf8(e.what()), QString());
        if (doc) doc->Incomplete = true;
        SendDepackEvent(QStringLiteral("NEXTFILE"), QString(), QString());
        continue;
      }
      ProgressTotal = QString::number(container->Size() * 3 / 2);
      const int pages = ReadExportHeader(*container);
      DepackPages(*container, pages, param, doc.get());
      SendDepackEvent(QStringLiteral("NEXTFILE"), QString(), QString());
    }
    if (doc) SaveMultiPdf(std::move(doc), param);
  } catch (...) {
    doc.reset();
    SendDepackEvent(QStringLiteral("ERR"), errorPrefix + platform::CurrentExceptionMessage(), QString());
  }
  Running = false;
}

}  // namespace orderextractor
