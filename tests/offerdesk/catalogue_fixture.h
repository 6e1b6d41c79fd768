#pragma once
// OfferDesk on a real catalogue database, the main window shown and active,
// with the numbered texts the catalogue commands use and helpers that act
// inside a modal dialog while it is shown.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "common/Unit_funpublic.h"
#include "od_fixture.h"
#include "support/testdb.h"

namespace odtest {

// Runs `row` on each row of a query read through a connection of its own:
// what another program would see, that is, what was committed.
inline void ForEachCommitted(const QString& path, const QString& sql,
                             const std::function<void(platform::Query&)>& row) {
  platform::Database db;
  db.SetDatabaseName(path);
  db.Open();
  platform::Transaction tr(&db);
  platform::Query q(&tr);
  q.SetSQL(sql);
  q.Open();
  for (; !q.Eof(); q.Next()) row(q);
}

// Committed rows of a query as "a:b:c" texts.
inline QStringList Committed(const QString& path, const QString& sql) {
  QStringList rows;
  ForEachCommitted(path, sql, [&](platform::Query& q) {
    QStringList cells;
    for (int i = 0; i < q.FieldCount(); ++i) cells << q.Fields(i).AsString();
    rows << cells.join(':');
  });
  return rows;
}

// Runs `fn` once the next modal dialog is up (from inside its event loop).
// The waiting ends with the test's main window at the latest.
inline void WhenModal(std::function<void(QWidget*)> fn) {
  auto* timer = new QTimer(offerdesk::Form1);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, fn] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    timer->stop();
    timer->deleteLater();
    fn(modal);
  });
  timer->start();
}

inline const char* kCatalogueTexts =
    "[Form1]\r\n1001=Backups|*.FBK|All|*\r\n1002=Databases|*.FDB|All|*\r\n"
    "1005=Cannot open:\r\n1006=No database:\r\n1007=Save failed.\r\n1008=Undo failed.\r\n"
    "1009=Backup done.\r\n1010=Backup failed.\r\n1011=IMPORT:\r\n1012=Restore done.\r\n1013=Restore failed.\r\n"
    "1014=Delete category?\r\n1015=Albums stay.\r\n1016=Category\r\n"
    "1017=Delete album?\r\n1018=Prices stay.\r\n1019=Album\r\n"
    "[Form_EditCategory]\r\n2000=Edit Category\r\n2001=Save the category?\r\n"
    "[Form_Materials]\r\n4001=Delete material?\r\n4002=Sure?\r\n4003=Material\r\n";

class CatalogueTest : public OfferDeskTest {
 protected:
  void SetUp() override {
    OfferDeskTest::SetUp();
    WriteLanguage(kCatalogueTexts);
    offerdesk::CreateForms();
    common::FunPublic->LoadLanguage();
  }

  // Fills the database, connects and shows the window with the category grid focused.
  void Open(const QStringList& statements = {}) {
    if (!statements.isEmpty()) Execute(db.Path(), statements);
    // Shown first: the first activation reads the settings and tries the default database.
    offerdesk::Form1->show();
    offerdesk::Form1->activateWindow();
    QApplication::processEvents();
    offerdesk::Form1->Resources().DatabasePath = db.Path();
    offerdesk::Form1->ConnectDatabase();
    ASSERT_TRUE(offerdesk::Form1->Resources().IBDatabase1->Connected()) << MessageTexts().join('|').toStdString();
    dialogs->calls.clear();
    offerdesk::Form1->DBAdvGrid1->setFocus();
    QApplication::processEvents();
  }

  QStringList Rows(const QString& sql) { return Committed(db.Path(), sql); }

  QString LogText() const { return QString::fromLocal8Bit(ReadAll(LogPath())); }

  testsupport::TestDatabase db;
};

// Categories 1..n named C1.. with KOLEJ 1..n.
inline QStringList Categories(int n) {
  // The generator stays ahead of the keys given here, as in a catalogue made by the program.
  QStringList s{"alter sequence GEN_KATEGORIE_ID restart with 100"};
  for (int i = 1; i <= n; ++i)
    s << QStringLiteral("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (%1, %1, 'C%1')").arg(i);
  return s;
}

// Albums of a category: IDs from `firstId`, KOLEJ 1..n, sizes 100+i.
inline QStringList Albums(int category, int firstId, int n) {
  QStringList s{"alter sequence GEN_ALBUMY_ID restart with 100"};
  for (int i = 0; i < n; ++i)
    s << QStringLiteral("insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA, OPIS, SZER, WYS, DPI, PARAMS) values "
                        "(%1, %2, %3, 'A%1', 'line %1', %4, %5, %6, 'P%1')")
             .arg(QString::number(firstId + i), QString::number(category), QString::number(i + 1),
                  QString::number(100 + i), QString::number(200 + i), QString::number(250 + i));
  return s;
}

// A square PNG of one colour, as an SQL blob literal.
inline QString PngLiteral(QColor colour) {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "x'" + QString::fromLatin1(png.toHex()) + "'";
}

// The colour in the middle of an icon box.
inline QColor IconColour(const QLabel* box) {
  const QImage image = box->pixmap().toImage();
  return image.isNull() ? QColor() : image.pixelColor(image.rect().center());
}

// Two categories and two albums in each, every row with an icon of its own
// colour and the albums with their descriptions.
inline QStringList ColouredCatalogue() {
  QStringList s = Categories(2) + Albums(1, 10, 2) + Albums(2, 20, 2);
  const std::pair<int, QColor> categories[] = {{1, Qt::red}, {2, Qt::green}};
  for (const auto& [id, colour] : categories)
    s << QStringLiteral("update KATEGORIE set IKONA = %1 where ID = %2").arg(PngLiteral(colour)).arg(id);
  const std::pair<int, QColor> albums[] = {{10, Qt::blue}, {11, Qt::yellow}, {20, Qt::cyan}, {21, Qt::magenta}};
  for (const auto& [id, colour] : albums)
    s << QStringLiteral("update ALBUMY set IKONA = %1 where ID = %2").arg(PngLiteral(colour)).arg(id);
  return s;
}

}  // namespace odtest
