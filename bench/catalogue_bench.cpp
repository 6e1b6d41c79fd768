// Opens the catalogue window on a generated catalogue (50 categories of 20
// album templates and one category of 1,000, every row with a 64x64 or
// 128x128 PNG icon) and prints the time to the first painted window and the
// cost of a row change in each list (album list reopened, icons shown, what
// changed painted).
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/offerdesk_bench.h"
#include "offerdesk/Unit1.h"
#include "offerdesk/resources.h"
#include "offerdesk/startup.h"
#include "platform/db/fbdb.h"

namespace {

QByteArray Png(int size, int seed) {
  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) image.setPixel(x, y, qRgba((x * 7 + seed) & 255, (y * 5 + seed) & 255, seed & 255, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

void Fill(const QString& path) {
  platform::Database db;
  db.SetDatabaseName(path);
  db.Open();
  platform::Transaction tr(&db);
  const QByteArray small = Png(64, 1), large = Png(128, 2);
  platform::Query cat(&tr), alb(&tr);
  cat.SetSQL("insert into KATEGORIE (ID, KOLEJ, NAZWA, IKONA) values (:ID, :KOLEJ, :NAZWA, :IKONA)");
  alb.SetSQL("insert into ALBUMY (KATEGORIAID, KOLEJ, NAZWA, OPIS, SZER, WYS, DPI, PARAMS, IKONA) values "
             "(:K, :KOLEJ, :NAZWA, 'Hard cover<br>20 spreads', 300, 300, 300, '', :IKONA)");
  for (int c = 1; c <= 51; ++c) {
    cat.ParamByName("ID").SetInteger(c);
    cat.ParamByName("KOLEJ").SetInteger(c);
    cat.ParamByName("NAZWA").SetString("Category " + QString::number(c));
    cat.ParamByName("IKONA").SetBytes(small);
    cat.ExecSQL();
    const int n = c == 51 ? 1000 : 20;
    for (int a = 1; a <= n; ++a) {
      alb.ParamByName("K").SetInteger(c);
      alb.ParamByName("KOLEJ").SetInteger(a);
      alb.ParamByName("NAZWA").SetString("Album " + QString::number(a));
      alb.ParamByName("IKONA").SetBytes(large);
      alb.ExecSQL();
    }
  }
  tr.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  QApplication app(argc, argv);
  const QString path = NewBenchCatalogue(home);
  Fill(path);

  offerdesk::CreateForms();
  offerdesk::TForm1* f = offerdesk::Form1;
  QElapsedTimer t;
  t.start();
  f->Resources().DatabasePath = path;
  f->ConnectDatabase();
  f->show();
  f->repaint();
  QApplication::processEvents();
  const double open = t.nsecsElapsed() / 1e9;

  // A row change as the user meets it: the handlers run, then the window
  // paints what they changed. Every category is visited twice, as a user
  // going up and down the list does.
  t.restart();
  int rows = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (f->sqlKategorie->First(); !f->sqlKategorie->Eof(); f->sqlKategorie->Next()) {
      QApplication::processEvents();
      ++rows;
    }
  const double perCategory = t.nsecsElapsed() / 1e6 / rows;

  f->sqlKategorie->Last();  // the category with 1,000 albums
  QApplication::processEvents();
  t.restart();
  rows = 0;
  for (f->sqlAlbumy->First(); !f->sqlAlbumy->Eof(); f->sqlAlbumy->Next()) {
    QApplication::processEvents();
    ++rows;
  }
  const double perAlbum = t.nsecsElapsed() / 1e6 / rows;

  // Both grids painted whole at every row change, for comparison with
  // earlier figures.
  t.restart();
  rows = 0;
  for (f->sqlKategorie->First(); !f->sqlKategorie->Eof(); f->sqlKategorie->Next()) {
    f->DBAdvGrid1->viewport()->repaint();
    f->DBAdvGrid2->viewport()->repaint();
    ++rows;
  }
  const double perCategoryWhole = t.nsecsElapsed() / 1e6 / rows;

  std::printf("catalogue open to first paint: %.3f s\n", open);
  std::printf("category row change (album list reopened, changes painted): %.2f ms\n", perCategory);
  std::printf("album row change in a list of 1000 (changes painted): %.2f ms\n", perAlbum);
  std::printf("category row change with both grids painted whole: %.2f ms\n", perCategoryWhole);
  f->Resources().IBDatabase1->Close();
  offerdesk::DestroyForms();
  return 0;
}
