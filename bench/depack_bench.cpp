// Depack benchmark: orders of A4 pages at 300 dpi (2480 x 3508, photo-like,
// stored as JPEG and as PNG) through all six modes (output formats 0, 1, 2,
// full pages and previews), against standard tools doing the same work on
// the same page pictures. PNG pages come in two kinds: "png" as Qt's encoder
// writes them, in IDAT chunks of 8 KB, and "png64k", the same pixels and
// compressed rows in IDAT chunks of 64 KB, as other common encoders write
// them (img2pdf joins many small chunks slowly, so the first kind flatters
// us beside it).
//   JPEG pages     djpeg | cjpeg -quality 75
//   PNG pages      convert in.png out.png
//   previews       convert -resize (JPEG sources read reduced, -define jpeg:size)
//   PDFs           img2pdf (one call per page, or one call for the run)
// Prints pages per second, CPU seconds and peak memory per mode, and each of
// our figures as a ratio to its anchor.
//
//   depack_bench [--pages 20,200] [--kinds jpeg,png,png64k] [--modes 0f,0p,1f,1p,2f,2p]
//                [--workdir DIR] [--no-anchors] [--keep]
//
// With --runpdf, only the run's PDF (output format 2, full pages) is measured,
// for each order given as pages:kind, beside img2pdf making one PDF of the
// same page files: time and file size per page, and whether an order meets
// its targets (every page in, no error line, and for JPEG pages at most 1.5
// times img2pdf's time and 1.1 times its size, for PNG pages at most 0.3
// times its time and 1.02 times its size).
//
// The work folder (--workdir, made when missing) holds the pictures, orders
// and outputs in a private folder of its own.
//
//   depack_bench --runpdf [20:jpeg,300:jpeg,20:png,20:png64k] [--workdir DIR] [--keep]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "orderextractor/depack/Unit_depack.h"
#include "support/exportwriter.h"

extern char** environ;

namespace {

// The page kinds: their names on the command line, the page name's
// extension and what the tables call them.
const std::array<const char*, 3> kKinds = {"jpeg", "png", "png64k"};
const std::array<const char*, 3> kKindTitles = {"JPEG", "PNG (Qt's encoder, 8 KB IDAT chunks)",
                                               "PNG (the same pixels, 64 KB IDAT chunks)"};
int KindIndex(const QString& kind) {
  for (size_t k = 0; k < kKinds.size(); ++k)
    if (kind == QLatin1String(kKinds[k])) return int(k);
  return -1;
}

struct Figures {
  int pages = 0;
  int errors = 0;
  double wall = 0;  // seconds
  double cpu = 0;   // seconds, user + system
  double peakMb = 0;
  double PagesPerSecond() const { return wall > 0 ? pages / wall : 0; }
};

double Seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

double SelfCpu() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
}

// Peak resident memory of this process since the last reset.
void ResetPeak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}
double PeakMb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

pid_t Spawn(const QStringList& args, int in = -1, int out = -1) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (in >= 0) posix_spawn_file_actions_adddup2(&fa, in, 0);
  if (out >= 0) posix_spawn_file_actions_adddup2(&fa, out, 1);
  std::vector<QByteArray> bytes;
  for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (auto& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

double VmHwmMb(pid_t pid) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// Waits for children, adding their CPU time; returns the sum of their peak
// memory. The kernel's maxrss of a spawned child starts from the parent's
// peak, so the children's own high-water marks are sampled while they run.
double WaitAll(const std::vector<pid_t>& pids, Figures& f, bool& ok) {
  std::vector<double> peak(pids.size(), 0);
  std::vector<bool> done(pids.size(), false);
  size_t left = 0;
  for (size_t i = 0; i < pids.size(); ++i) {
    if (pids[i] < 0) {
      ok = false;
      done[i] = true;
    } else {
      ++left;
    }
  }
  while (left > 0) {
    for (size_t i = 0; i < pids.size(); ++i) {
      if (done[i]) continue;
      peak[i] = std::max(peak[i], VmHwmMb(pids[i]));
      int status = 0;
      rusage ru{};
      if (wait4(pids[i], &status, WNOHANG, &ru) == pids[i]) {
        done[i] = true;
        --left;
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        f.cpu += Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
      }
    }
    if (left > 0) usleep(1000);
  }
  double sum = 0;
  for (double p : peak) sum += p;
  return sum;
}

bool RunTool(const QStringList& args, Figures& f) {
  bool ok = true;
  const double mb = WaitAll({Spawn(args)}, f, ok);
  f.peakMb = std::max(f.peakMb, mb);
  return ok;
}

bool RunPipe(const QStringList& a, const QStringList& b, const QString& outPath, Figures& f) {
  int p[2];
  if (pipe(p) != 0) return false;
  const int out = ::open(QFile::encodeName(outPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t first = Spawn(a, -1, p[1]);
  const pid_t second = Spawn(b, p[0], out);
  ::close(p[0]);
  ::close(p[1]);
  ::close(out);
  bool ok = true;
  const double mb = WaitAll({first, second}, f, ok);
  f.peakMb = std::max(f.peakMb, mb);
  return ok;
}

QString Tool(const char* name) {
  // The real ImageMagick binary, not a wrapper earlier in PATH.
  if (std::strcmp(name, "convert") == 0 && QFile::exists(QStringLiteral("/usr/bin/convert")))
    return QStringLiteral("/usr/bin/convert");
  return QString::fromLatin1(name);
}

struct Mode {
  int format;
  bool preview;
  QString Name() const {
    return QStringLiteral("%1 %2").arg(format).arg(preview ? QStringLiteral("preview") : QStringLiteral("full   "));
  }
  QString Key() const { return QStringLiteral("%1%2").arg(format).arg(preview ? 'p' : 'f'); }
};

Figures RunOurs(const QString& order, const QString& dest, const Mode& m, const QString& temp) {
  QDir(dest).removeRecursively();
  QDir().mkpath(dest);
  orderextractor::TForm_Depack form;
  orderextractor::TDepackParam p;
  p.DestDir = dest + '/';
  p.TempDir = temp;
  p.OutputFormat = m.format;
  p.MultiPdfName = QStringLiteral("Album.pdf");
  p.Preview = m.preview;
  Figures f;
  QString firstError;
  ResetPeak();
  const double cpu0 = SelfCpu();
  QElapsedTimer t;
  t.start();
  form.DepackFiles({order}, p, [&](const QString& kind, const QString& text, const QString&) {
    // Pages written; the run's PDF has a line of its own.
    if (kind == QLatin1String("OK") && !text.startsWith(QLatin1String("Multi-page PDF"))) ++f.pages;
    if (kind == QLatin1String("ERR")) {
      if (firstError.isEmpty()) firstError = text;
      ++f.errors;
    }
  });
  f.wall = t.nsecsElapsed() / 1e9;
  f.cpu = SelfCpu() - cpu0;
  f.peakMb = PeakMb();
  if (!firstError.isEmpty()) std::printf("    (first error: %s)\n", qPrintable(firstError));
  return f;
}

Figures RunAnchor(const QStringList& pictures, bool jpeg, const QString& dest, const Mode& m, QSize preview) {
  QDir(dest).removeRecursively();
  QDir().mkpath(dest);
  Figures f;
  QElapsedTimer t;
  t.start();
  const QString convert = Tool("convert");
  const QString size = QStringLiteral("%1x%2!").arg(preview.width()).arg(preview.height());
  QStringList made;  // inputs of img2pdf
  for (int i = 0; i < pictures.size(); ++i) {
    const QString in = pictures[i];
    const QString base = dest + QStringLiteral("/page_%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    bool ok = true;
    QString page = in;
    if (m.preview) {
      page = base + (m.format == 0 && jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
      QStringList args = {convert};
      if (jpeg) args << QStringLiteral("-define") << QStringLiteral("jpeg:size=%1x%2").arg(preview.width() * 2).arg(preview.height() * 2);
      args << in << QStringLiteral("-resize") << size;
      if (m.format == 0 && jpeg) args << QStringLiteral("-quality") << QStringLiteral("75");
      args << page;
      ok = RunTool(args, f);
    } else if (m.format == 0) {
      if (jpeg)
        ok = RunPipe({QStringLiteral("djpeg"), in}, {QStringLiteral("cjpeg"), QStringLiteral("-quality"), QStringLiteral("75")},
                     base + QStringLiteral(".jpg"), f);
      else
        ok = RunTool({convert, in, base + QStringLiteral(".png")}, f);
    }
    if (m.format == 1) ok = ok && RunTool({QStringLiteral("img2pdf"), page, QStringLiteral("-o"), base + QStringLiteral(".pdf")}, f);
    if (m.format == 2) made << page;
    if (ok) ++f.pages;
    else ++f.errors;
  }
  if (m.format == 2) {
    QStringList args = {QStringLiteral("img2pdf")};
    args << made << QStringLiteral("-o") << dest + QStringLiteral("/Album.pdf");
    if (!RunTool(args, f)) f.errors += f.pages, f.pages = 0;
  }
  f.wall = t.nsecsElapsed() / 1e9;
  return f;
}

QString Ratio(double ours, double anchor) {
  return anchor > 0 ? QString::asprintf("%6.2f", ours / anchor) : QStringLiteral("   n/a");
}

// An order of n pages cycling through the given page files.
bool WriteOrder(const QString& path, int n, const QStringList& files, bool jpeg, QStringList& pages) {
  if (files.size() < 4) return false;
  exportwriter::Order order;
  order.Identifier = "BENCH-ORDER-01";
  QByteArray pictures[4];
  for (int v = 0; v < 4; ++v) {
    QFile f(files[v]);
    if (!f.open(QIODevice::ReadOnly)) return false;
    pictures[v] = f.readAll();
  }
  for (int i = 0; i < n; ++i) {
    exportwriter::Page p;
    p.Name = QStringLiteral("page_%1.%2").arg(i + 1, 3, 10, QLatin1Char('0')).arg(jpeg ? "jpg" : "png").toLatin1();
    p.Picture = pictures[i % 4];
    p.Seed = i % 17;
    order.Pages.append(p);
    pages << files[i % 4];
  }
  QString error;
  if (!exportwriter::WriteLargeFile(path, order, &error)) {
    std::fprintf(stderr, "cannot write the order: %s\n", qPrintable(error));
    return false;
  }
  return true;
}

int RunPdfTable(const QStringList& orders, const QStringList pictureFiles[3], const QString& work, bool keep) {
  struct Row {
    int n;
    QString kind;
    Figures ours, anchor;
    double oursMb = 0, anchorMb = 0;
    int pdfPages = 0;
  };
  QList<Row> rows;
  for (const QString& o : orders) {
    Row r;
    r.n = o.section(':', 0, 0).toInt();
    r.kind = o.section(':', 1);
    const int k = KindIndex(r.kind);
    const bool jpeg = k == 0;
    const QString orderPath = work + QStringLiteral("/order_%1_%2.export").arg(r.n).arg(r.kind);
    QStringList pages;
    if (r.n <= 0 || k < 0 || !WriteOrder(orderPath, r.n, pictureFiles[k], jpeg, pages)) {
      std::fprintf(stderr, "cannot make the order %s\n", qPrintable(o));
      return 1;
    }
    std::printf("%d %s pages (order file %.1f MB)...\n", r.n, kKindTitles[size_t(k)], QFileInfo(orderPath).size() / 1e6);
    std::fflush(stdout);
    const QString dest = work + QStringLiteral("/out_%1_%2").arg(r.n).arg(r.kind);
    r.ours = RunOurs(orderPath, dest, Mode{2, false}, work + QStringLiteral("/temp/"));
    r.oursMb = QFileInfo(dest + QStringLiteral("/Album.pdf")).size() / 1e6;
    // Pages really in the file: one page object each.
    {
      QFile f(dest + QStringLiteral("/Album.pdf"));
      if (f.open(QIODevice::ReadOnly)) {
        QByteArray chunk;
        QByteArray carry;
        while (!(chunk = f.read(1 << 24)).isEmpty()) {
          const QByteArray b = carry + chunk;
          r.pdfPages += int(b.count("/Type /Page\n") + b.count("/Type /Page\r") + b.count("/Type /Page "));
          carry = b.right(16);
          if (carry.contains("/Type")) carry.clear();
        }
      }
    }
    if (!keep) QDir(dest).removeRecursively();
    const QString anchorDest = dest + QStringLiteral("_img2pdf");
    r.anchor = RunAnchor(pages, jpeg, anchorDest, Mode{2, false}, QSize());
    r.anchorMb = QFileInfo(anchorDest + QStringLiteral("/Album.pdf")).size() / 1e6;
    if (!keep) QDir(anchorDest).removeRecursively();
    if (!keep) QFile::remove(orderPath);
    rows << r;
  }
  std::printf("\nRun's PDF (output format 2, full pages) beside img2pdf on the same page files\n");
  std::printf("%-6s %-6s | %-9s %-9s %-6s | %-9s %-9s %-6s | %-6s %-5s %-7s | %s\n", "pages", "kind", "ours s/p",
              "img2pdf", "ratio", "ours MB/p", "img2pdf", "ratio", "in PDF", "ERR", "peak MB",
              "targets (JPEG: time <= 1.5, size <= 1.1; PNG: time <= 0.3, size <= 1.02)");
  for (const Row& r : rows) {
    const double tOurs = r.ours.wall / r.n, tAnc = r.anchor.wall / r.n;
    const double sOurs = r.oursMb / r.n, sAnc = r.anchorMb / r.n;
    const double tRatio = tAnc > 0 ? tOurs / tAnc : 0, sRatio = sAnc > 0 ? sOurs / sAnc : 0;
    const bool jpeg = r.kind == "jpeg";
    const double timeTarget = jpeg ? 1.5 : 0.3, sizeTarget = jpeg ? 1.1 : 1.02;
    const bool met = tRatio > 0 && tRatio <= timeTarget && sRatio > 0 && sRatio <= sizeTarget && r.ours.errors == 0 &&
                     r.pdfPages == r.n;
    const QString verdict = met ? QStringLiteral("met") : QStringLiteral("NOT met");
    std::printf("%-6d %-6s | %9.3f %9.3f %6.2f | %9.3f %9.3f %6.2f | %6d %5d %7.0f | %s\n", r.n, qPrintable(r.kind), tOurs,
                tAnc, tRatio, sOurs, sAnc, sRatio, r.pdfPages, r.ours.errors, r.ours.peakMb, qPrintable(verdict));
  }
  std::printf("s/p: wall seconds per page; MB/p: PDF megabytes per page; ratio: ours / img2pdf's; peak MB: our\n"
              "process's resident peak during the run. png: Qt's encoder's pages, in 8 KB IDAT chunks, which\n"
              "img2pdf joins slowly; png64k: the same pixels in 64 KB IDAT chunks, as common encoders write\n"
              "them: the figure a lab meets.\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QImageReader::setAllocationLimit(1024);

  QList<int> sizes = {20, 200};
  QStringList kinds = {QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("png64k")};
  QStringList modeKeys = {"0f", "0p", "1f", "1p", "2f", "2p"};
  QString workdir;
  bool anchors = true;
  bool keep = false;  // leave the last mode's output in the work folder
  bool runPdf = false;
  QStringList runPdfOrders = {"20:jpeg", "300:jpeg", "20:png", "20:png64k"};
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    const QString next = i + 1 < args.size() ? args[i + 1] : QString();
    if (a == "--pages") {
      sizes.clear();
      for (const QString& s : next.split(',')) sizes << s.toInt();
      ++i;
    } else if (a == "--kinds") {
      kinds = next.split(',');
      ++i;
    } else if (a == "--modes") {
      modeKeys = next.split(',');
      ++i;
    } else if (a == "--workdir") {
      workdir = next;
      ++i;
    } else if (a == "--no-anchors") {
      anchors = false;
    } else if (a == "--keep") {
      keep = true;
    } else if (a == "--runpdf") {
      runPdf = true;
      if (!next.isEmpty() && !next.startsWith("--")) {
        runPdfOrders = next.split(',');
        ++i;
      }
    } else {
      std::fprintf(stderr,
                   "usage: depack_bench [--pages 20,200] [--kinds jpeg,png,png64k] [--modes 0f,0p,1f,1p,2f,2p] "
                   "[--workdir DIR] [--no-anchors] [--keep]\n"
                   "       depack_bench --runpdf [20:jpeg,300:jpeg,20:png,20:png64k] [--workdir DIR] [--keep]\n");
      return 2;
    }
  }
  if (!workdir.isEmpty() && !QDir().mkpath(workdir)) {
    std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(workdir));
    return 1;
  }
  QTemporaryDir tempDir(workdir.isEmpty() ? QDir::tempPath() + QStringLiteral("/depack_bench-XXXXXX")
                                          : workdir + QStringLiteral("/depack_bench-XXXXXX"));
  if (!tempDir.isValid()) {
    std::fprintf(stderr, "cannot make a work folder\n");
    return 1;
  }
  const QString work = tempDir.path();
  tempDir.setAutoRemove(!keep);
  QList<Mode> modes;
  for (const QString& k : modeKeys) modes.append({k.left(1).toInt(), k.endsWith('p')});
  if (runPdf) {
    kinds.clear();
    for (const QString& o : runPdfOrders)
      if (!kinds.contains(o.section(':', 1))) kinds << o.section(':', 1);
  }
  for (const QString& kind : kinds) {
    if (KindIndex(kind) < 0) {
      std::fprintf(stderr, "unknown page kind %s (jpeg, png or png64k)\n", qPrintable(kind));
      return 2;
    }
  }

  // Four distinct A4 pages at 300 dpi; orders cycle through them.
  const int W = 2480, H = 3508;
  const QSize preview = orderextractor::ThumbnailSize(W, H);
  // The pictures live in files only, so the runs below are measured without
  // them in memory.
  QStringList pictureFiles[3];
  qint64 pictureBytes[3] = {0, 0, 0};
  std::printf("Making 4 photo-like pages of %dx%d at 300 dpi...\n", W, H);
  std::fflush(stdout);
  for (int v = 0; v < 4; ++v) {
    QImage img = exportwriter::PhotoImage(W, H, v);
    img.setDotsPerMeterX(11811);
    img.setDotsPerMeterY(11811);
    QByteArray png;
    for (int k = 0; k < 3; ++k) {
      if (!kinds.contains(QLatin1String(kKinds[size_t(k)]))) continue;
      if (k > 0 && png.isEmpty()) png = exportwriter::EncodePicture(img, "png");
      const QByteArray bytes = k == 0   ? exportwriter::EncodePicture(img, "jpeg", 92)
                               : k == 1 ? png
                                        : exportwriter::WithIdatChunks(png, 65536);
      const QString path = work + QStringLiteral("/source_%1%2.%3").arg(v).arg(k == 2 ? "_64k" : "").arg(k == 0 ? "jpg" : "png");
      QFile f(path);
      f.open(QIODevice::WriteOnly);
      f.write(bytes);
      pictureFiles[k] << path;
      pictureBytes[k] += bytes.size();
    }
  }
  std::printf("Page sizes: JPEG %.1f MB, PNG %.1f MB on average\n", pictureBytes[0] / 4e6,
              std::max(pictureBytes[1], pictureBytes[2]) / 4e6);

  {
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith("VmRSS:"))
        std::printf("Resident memory of this process before the runs (part of our peak figures): %.0f MB\n",
                    line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0);
  }
  if (runPdf) return RunPdfTable(runPdfOrders, pictureFiles, work, keep);
  for (int n : sizes) {
    for (const QString& kind : kinds) {
      const int k = KindIndex(kind);
      exportwriter::Order order;
      order.Identifier = "BENCH-ORDER-01";
      QStringList pages;
      QByteArray pictures[4];
      for (int v = 0; v < 4; ++v) {
        QFile f(pictureFiles[k][v]);
        f.open(QIODevice::ReadOnly);
        pictures[v] = f.readAll();
      }
      for (int i = 0; i < n; ++i) {
        exportwriter::Page p;
        p.Name = QStringLiteral("page_%1.%2").arg(i + 1, 3, 10, QLatin1Char('0')).arg(k == 0 ? "jpg" : "png").toLatin1();
        p.Picture = pictures[i % 4];
        p.Seed = i % 17;
        order.Pages.append(p);
        pages << pictureFiles[k][i % 4];
      }
      const QString orderPath = work + QStringLiteral("/order_%1_%2.export").arg(n).arg(kind);
      QString error;
      if (!exportwriter::WriteLargeFile(orderPath, order, &error)) {
        std::fprintf(stderr, "cannot write the order: %s\n", qPrintable(error));
        return 1;
      }
      order = {};
      for (QByteArray& b : pictures) b = QByteArray();
      std::printf("\n== %d pages stored as %s (order file %.1f MB) ==\n", n, kKindTitles[size_t(k)],
                  QFileInfo(orderPath).size() / 1e6);
      std::printf("%-10s | %-27s | %-27s | %-22s | anchor\n", "mode", "ours: pages/s  CPU s  peak MB",
                  "anchor: pages/s  CPU s  peak MB", "ratio: speed  CPU  peak");
      for (const Mode& m : modes) {
        const QString dest = work + QStringLiteral("/out");
        const Figures ours = RunOurs(orderPath, dest, m, work + QStringLiteral("/temp/"));
        Figures anc;
        QString tool;
        if (anchors) {
          anc = RunAnchor(pages, k == 0, dest, m, preview);
          if (m.preview) tool = QStringLiteral("convert -resize");
          else if (m.format == 0) tool = k == 0 ? QStringLiteral("djpeg | cjpeg -quality 75") : QStringLiteral("convert");
          if (m.format > 0) tool += (tool.isEmpty() ? QString() : QStringLiteral(" + ")) + QStringLiteral("img2pdf");
        }
        if (!keep) QDir(dest).removeRecursively();
        std::printf("%-10s | %7.2f %8.1f %8.0f%s | %7.2f %8.1f %8.0f%s | %6s %6s %6s | %s\n", qPrintable(m.Name()),
                    ours.PagesPerSecond(), ours.cpu, ours.peakMb,
                    ours.errors ? qPrintable(QStringLiteral(" (%1 ERR)").arg(ours.errors)) : "", anc.PagesPerSecond(),
                    anc.cpu, anc.peakMb, anc.errors ? qPrintable(QStringLiteral(" (%1 ERR)").arg(anc.errors)) : "",
                    qPrintable(Ratio(ours.PagesPerSecond(), anc.PagesPerSecond())), qPrintable(Ratio(ours.cpu, anc.cpu)),
                    qPrintable(Ratio(ours.peakMb, anc.peakMb)), qPrintable(tool));
        std::fflush(stdout);
      }
      if (!keep) QFile::remove(orderPath);
    }
  }
  std::printf("\nratio: speed = our pages/s / anchor's (higher is better); CPU and peak = ours / anchor's "
              "(lower is better).\n");
  return 0;
}
