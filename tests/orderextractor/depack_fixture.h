/*
 * Provides the shared fixture and helpers for the depack tests, plus a small reader for the PDFs
 * those tests check. SetUp gives each test a fresh form in a temporary folder with src, dest and
 * temp subfolders, and installs a recorder that keeps every event the form reports. Tests write
 * order files into src, run the form against dest, and filter the recorded events by kind. The PDF
 * helpers find objects by number and follow the catalog's /Pages kids to each page's MediaBox and
 * first image XObject, including any soft mask. DecodedPixels then inflates Flate image data and
 * undoes PNG row predictors so pixels can be compared.
 */
#pragma once
// Shared set-up of the depack tests: a depack form whose events are
// recorded, a private destination folder and small order files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <zlib.h>

#include <memory>

#include "orderextractor/depack/Unit_depack.h"
#include "platform/ui/application.h"
#include "support/exportwriter.h"

namespace depacktest {

// One reported event with its three strings as passed to the recorder; error lines have Kind
// "ERR".
struct Event {
  QString Kind, Text, Value;
};

// Declared early so RunPdfPages can name it; that method's body comes after PdfPage is complete.
struct PdfPage;

class DepackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("src"));
    QDir(dir.path()).mkpath(QStringLiteral("dest"));
    QDir(dir.path()).mkpath(QStringLiteral("temp"));
    form = std::make_unique<orderextractor::TForm_Depack>();
    // A fixed seed, so each test starts the form from the same random state.
    form->SeedRandom(1234);
    form->OnEvent = Recorder();
  }

  orderextractor::TDepackEvent Recorder() {
    // Events accumulate across runs until something clears the list; onEvent, if set, sees each
    // event right after it is stored.
    return [this](const QString& k, const QString& t, const QString& v) {
      events.append({k, t, v});
      if (onEvent) onEvent(events.last());
    };
  }

  // Both paths end in a slash so file names can be appended directly.
  QString Src() const { return dir.path() + QStringLiteral("/src/"); }
  QString Dest() const { return dir.path() + QStringLiteral("/dest/"); }

  orderextractor::TDepackParam Param(int format, bool preview = false) const {
    orderextractor::TDepackParam p;
    p.DestDir = Dest();
    p.TempDir = dir.path() + QStringLiteral("/temp/");
    p.OutputFormat = format;
    // RunPdfPages reads the format-2 album under this same name.
    p.MultiPdfName = QStringLiteral("Album.pdf");
    p.Preview = preview;
    return p;
  }

  QString WriteOrder(const QString& name, const exportwriter::Order& order) {
    const QString path = Src() + name;
    // EXPECT rather than ASSERT, so a failed write is reported but the path is still returned.
    EXPECT_TRUE(exportwriter::WriteFile(path, order));
    return path;
  }

  void Run(const QStringList& files, const orderextractor::TDepackParam& p) {
    // A fresh recorder is handed to each run; it appends to the same events list as OnEvent.
    form->DepackFiles(files, p, Recorder());
  }

  // Runs afresh (the events of earlier runs dropped) and gives its error lines.
  QList<Event> RunForErrors(const QStringList& files, const orderextractor::TDepackParam& p) {
    events.clear();
    Run(files, p);
    return Of("ERR");
  }

  // Keeps recording order.
  QList<Event> Of(const QString& kind) const {
    QList<Event> out;
    for (const Event& e : events)
      if (e.Kind == kind) out.append(e);
    return out;
  }

  // Runs the order file afresh in PDF format 1 (a file a page) or 2 (one
  // album), fails the test on every error line, and reads the pages written:
  // the album's, or those of `pageFiles` in their order.
  QList<PdfPage> RunPdfPages(const QString& file, int format, const QStringList& pageFiles);

  QStringList DestFiles() const {
    // Sorted by name, with hidden and system files listed so none are missed; subfolders are
    // excluded.
    return QDir(Dest()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }

  static QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, which parses to no pages.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  std::unique_ptr<orderextractor::TForm_Depack> form;
  QList<Event> events;
  std::function<void(const Event&)> onEvent;
};

inline exportwriter::Page MakePage(const QByteArray& name, const QByteArray& picture, int seed = 3) {
  exportwriter::Page p;
  p.Name = name;
  p.Picture = picture;
  p.Seed = seed;
  return p;
}

inline QByteArray SmallJpeg(int w = 40, int h = 30, int variant = 0) {
  return exportwriter::EncodePicture(exportwriter::PatternImage(w, h, false, variant), "jpeg", 90);
}
inline QByteArray SmallPng(int w = 40, int h = 30, bool alpha = false, int variant = 0) {
  return exportwriter::EncodePicture(exportwriter::PatternImage(w, h, alpha, variant), "png");
}

// A minimal reading of the PDFs libharu writes (objects other than images uncompressed).
struct PdfPage {
  // Taken from the MediaBox; both stay 0 when the page has none.
  double Width = 0, Height = 0;
  int ImageWidth = 0, ImageHeight = 0;
  QByteArray ColorSpace;  // "DeviceRGB", "DeviceGray" or "Indexed" (over DeviceRGB)
  QByteArray Palette;     // Indexed: the RGB triples of the lookup string
  bool HasSMask = false;
  QByteArray Filter;  // "FlateDecode", "DCTDecode" or "" (none)
  QByteArray Pixels;  // the image stream as stored
  // From the image's decode parameters; 0 when absent, and Predictor 0 leaves the rows as
  // inflated.
  int Predictor = 0, Columns = 0, Colors = 0;
  std::shared_ptr<PdfPage> SMask;  // the soft mask's image (its page fields unused)
};

// The rows of an image stream: inflated and with the PNG predictors undone
// for a Flate stream, as stored otherwise.
inline QByteArray DecodedPixels(const PdfPage& p) {
  // DCT and unfiltered data are returned as stored.
  if (p.Filter != "FlateDecode") return p.Pixels;
  QByteArray out;
  // Zero-initialised so zlib uses its default allocators.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p.Pixels.constData()));
  z.avail_in = uInt(p.Pixels.size());
  char buf[65536];
  int rc = Z_OK;
  // Inflates in 64 KiB chunks while zlib reports Z_OK; anything other than Z_STREAM_END
  // afterwards, including truncated input, yields an empty result.
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, int(sizeof buf - z.avail_out));
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return {};
  if (p.Predictor < 10) return out;
  // Bytes per row at 8 bits per component. For example, 40 columns and 3 colours give 120 bytes,
  // each preceded by one filter-type byte, so rows are 121 bytes apart.
  const int row = p.Columns * p.Colors;
  QByteArray rows;
  QByteArray prev(row, 0);
  // A trailing partial row is dropped.
  for (qsizetype at = 0; at + row + 1 <= out.size(); at += row + 1) {
    const int type = uchar(out[at]);
    QByteArray cur = out.mid(at + 1, row);
    for (int i = 0; i < row; ++i) {
      // Left and upper-left read as 0 in the first pixel, and prev starts as zeros for the first
      // row.
      const int left = i >= p.Colors ? uchar(cur[i - p.Colors]) : 0;
      const int up = uchar(prev[i]);
      const int upLeft = i >= p.Colors ? uchar(prev[i - p.Colors]) : 0;
      int pred = 0;
      if (type == 1) pred = left;
      else if (type == 2) pred = up;
      else if (type == 3) pred = (left + up) / 2;
      else if (type == 4) {
        // Paeth prediction: these are the distances of left+up-upLeft from left, up and upLeft.
        // Ties favour left, then up.
        const int pa = std::abs(up - upLeft), pb = std::abs(left - upLeft), pc = std::abs(left + up - 2 * upLeft);
        pred = pa <= pb && pa <= pc ? left : (pb <= pc ? up : upLeft);
      }
      // The char cast wraps the sum modulo 256.
      cur[i] = char(uchar(cur[i]) + pred);
    }
    rows += cur;
    prev = cur;
  }
  return rows;
}

inline QByteArray PdfObject(const QByteArray& pdf, int num) {
  const QByteArray head = QByteArray::number(num) + " 0 obj";
  qsizetype at = -1;
  for (qsizetype from = 0;;) {
    at = pdf.indexOf(head, from);
    if (at < 0) return {};
    // The header must start a line; otherwise looking up object 1 would match inside "21 0 obj".
    if (at == 0 || pdf[at - 1] == '\n' || pdf[at - 1] == '\r') break;
    from = at + 1;
  }
  const qsizetype end = pdf.indexOf("endobj", at);
  // Object text up to, but not including, "endobj".
  return pdf.mid(at, end - at);
}

inline QByteArray StreamOf(const QByteArray& obj) {
  qsizetype s = obj.indexOf("stream");
  if (s < 0) return {};
  s += 6;
  // Skips the end-of-line after the keyword, whether CR, LF or CRLF.
  if (obj[s] == '\r') ++s;
  if (obj[s] == '\n') ++s;
  qsizetype e = obj.lastIndexOf("endstream");
  while (e > s && (obj[e - 1] == '\n' || obj[e - 1] == '\r')) --e;
  return obj.mid(s, e - s);
}

inline int RefAfter(const QByteArray& obj, const char* key) {
  // Takes the first "key N 0 R" reference. For example, "/SMask 7 0 R" gives 7; no match gives -1.
  QRegularExpression re(QString::fromLatin1(key) + QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
  auto m = re.match(QString::fromLatin1(obj));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The image XObject `num` into `p`'s image fields, its soft mask too.
inline void ReadPdfImage(const QByteArray& pdf, int num, PdfPage& p) {
  const QByteArray img = PdfObject(pdf, num);
  const qsizetype streamAt = img.indexOf("stream");
  // Only the dictionary before "stream" is searched, so binary stream bytes cannot produce false
  // matches.
  const QString dict = QString::fromLatin1(img.left(streamAt < 0 ? img.size() : streamAt));
  p.ImageWidth = QRegularExpression(QStringLiteral("/Width\\s+(\\d+)")).match(dict).captured(1).toInt();
  p.ImageHeight = QRegularExpression(QStringLiteral("/Height\\s+(\\d+)")).match(dict).captured(1).toInt();
  // Matches only a name colour space; the array form leaves this empty unless the Indexed check
  // below replaces it.
  p.ColorSpace = QRegularExpression(QStringLiteral("/ColorSpace\\s+/(\\w+)")).match(dict).captured(1).toLatin1();
  const auto indexed = QRegularExpression(QStringLiteral("/ColorSpace\\s*\\[\\s*/Indexed\\s*/DeviceRGB\\s+(\\d+)\\s*<([0-9A-Fa-f\\s]*)>\\s*\\]"))
                           .match(dict);
  if (indexed.hasMatch()) {
    p.ColorSpace = "Indexed";
    p.Palette = QByteArray::fromHex(indexed.captured(2).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1());
    // The palette is kept only at full size, 3 × (hival+1) bytes; hival 255 needs 768 bytes.
    if (p.Palette.size() != 3 * (indexed.captured(1).toInt() + 1)) p.Palette.clear();
  }
  const int mask = RefAfter(img.left(streamAt < 0 ? img.size() : streamAt), "/SMask");
  p.HasSMask = mask > 0;
  // For a filter array, only the first filter name is taken.
  p.Filter = QRegularExpression(QStringLiteral("/Filter\\s*\\[?\\s*/(\\w+)")).match(dict).captured(1).toLatin1();
  p.Predictor = QRegularExpression(QStringLiteral("/Predictor\\s+(\\d+)")).match(dict).captured(1).toInt();
  p.Columns = QRegularExpression(QStringLiteral("/Columns\\s+(\\d+)")).match(dict).captured(1).toInt();
  p.Colors = QRegularExpression(QStringLiteral("/Colors\\s+(\\d+)")).match(dict).captured(1).toInt();
  p.Pixels = StreamOf(img);
  if (mask > 0) {
    p.SMask = std::make_shared<PdfPage>();
    // Recursive call that fills the mask's own image fields.
    ReadPdfImage(pdf, mask, *p.SMask);
  }
}

// The pages in their order in the page tree.
inline QList<PdfPage> ReadPdfPages(const QByteArray& pdf) {
  QList<PdfPage> pages;
  // The catalog is read as object 1.
  const QByteArray catalog = PdfObject(pdf, 1);
  const int root = RefAfter(catalog, "/Pages");
  const QByteArray tree = PdfObject(pdf, root);
  const QString text = QString::fromLatin1(tree);
  const auto kids = QRegularExpression(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]")).match(text);
  if (!kids.hasMatch()) return pages;
  // Each reference in the root's /Kids is read as a page, in array order.
  auto it = QRegularExpression(QStringLiteral("(\\d+)\\s+0\\s+R")).globalMatch(kids.captured(1));
  while (it.hasNext()) {
    const QByteArray page = PdfObject(pdf, it.next().captured(1).toInt());
    PdfPage p;
    const auto box = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"))
                         .match(QString::fromLatin1(page));
    if (box.hasMatch()) {
      p.Width = box.captured(1).toDouble();
      p.Height = box.captured(2).toDouble();
    }
    const int res = RefAfter(page, "/Resources");
    // Resources may be a separate object or written inline in the page.
    QByteArray resources = res > 0 ? PdfObject(pdf, res) : page;
    // Only the first /X-numbered XObject is read, giving one image per page.
    const auto xo = QRegularExpression(QStringLiteral("/X\\d+\\s+(\\d+)\\s+0\\s+R")).match(QString::fromLatin1(resources));
    if (xo.hasMatch()) ReadPdfImage(pdf, xo.captured(1).toInt(), p);
    pages.append(p);
  }
  return pages;
}

inline QList<PdfPage> DepackTest::RunPdfPages(const QString& file, int format, const QStringList& pageFiles) {
  // Non-fatal failures, so the pages are still read and checked.
  for (const Event& e : RunForErrors({file}, Param(format))) ADD_FAILURE() << e.Text.toStdString();
  if (format == 2) return ReadPdfPages(ReadAll(Dest() + "Album.pdf"));
  QList<PdfPage> pages;
  // Pages are appended in pageFiles order; a missing file adds none.
  for (const QString& name : pageFiles) pages += ReadPdfPages(ReadAll(Dest() + name));
  return pages;
}

}  // namespace depacktest
