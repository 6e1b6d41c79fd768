/*
 * Makes album files for the tests: one empty album is built from the schema script once per
 * process, and each call copies it and fills the copy. WriteAlbumFile inserts the spec's
 * parameter, sheet and object rows, in that order, through queries that share one transaction, and
 * commits once at the end.
 */
#include "support/albumfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <mutex>

#include "platform/db/fbdb.h"

namespace testsupport {

// VANTOR_SOURCE_DIR is a string literal, so the path is joined at compile time.
QString AlbumSchemaPath() { return QStringLiteral(VANTOR_SOURCE_DIR "/tests/support/album_schema.sql"); }

namespace {

// An empty album made once per test process; each test copies it.
QString EmptyAlbum() {
  // call_once builds the empty album only once, even when tests run on several threads. The static
  // temporary directory, and the file in it, last until the process ends.
  static std::once_flag once;
  static QTemporaryDir dir;
  static QString path;
  std::call_once(once, [] {
    path = dir.path() + QStringLiteral("/empty.fol2");
    platform::CreateDatabaseFromScript(path, AlbumSchemaPath(), platform::DatabaseLogin{});
  });
  return path;
}

}  // namespace

void WriteAlbumFile(const QString& path, const AlbumSpec& spec) {
  // QFile::copy does not overwrite, so an existing file at `path` makes this throw.
  if (!QFile::copy(EmptyAlbum(), path)) throw platform::DbError("Cannot copy the empty album to " + path);
  // Owner read and write are set on the copy before it is opened as a database.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  platform::Database db;
  db.SetDatabaseName(path);
  db.Open();
  platform::Transaction tr(&db);
  platform::Query q(&tr);
  // Parameter rows get IDs 1, 2, 3 and so on in list order. Sheet rows keep the IDs the spec
  // gives.
  int id = 1;
  q.SetSQL(QStringLiteral("insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (:id, :s, :p, :w)"));
  for (const AlbumParamRow& p : spec.params) {
    q.ParamByName("id").SetInteger(id++);
    q.ParamByName("s").SetString(p.section);
    q.ParamByName("p").SetString(p.name);
    q.ParamByName("w").SetString(p.value);
    q.ExecSQL();
  }
  platform::Query s(&tr);
  s.SetSQL(QStringLiteral("insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (:id, :k, :u, :p)"));
  for (const AlbumSheetRow& r : spec.sheets) {
    s.ParamByName("id").SetInteger(r.id);
    s.ParamByName("k").SetInteger(r.kolej);
    s.ParamByName("u").SetString(r.uklad);
    s.ParamByName("p").SetString(r.params);
    s.ExecSQL();
  }
  platform::Query o(&tr);
  o.SetSQL(QStringLiteral(
      "insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE, PLIK, PARAMS) "
      "values (:id, :a, :k, :t, :x, :y, :w, :h, :r, :o, :f, :p)"));
  // Object IDs start again at 1, apart from the parameter numbering.
  id = 1;
  for (const AlbumObjectRow& r : spec.objects) {
    o.ParamByName("id").SetInteger(id++);
    o.ParamByName("a").SetInteger(r.sheetId);
    o.ParamByName("k").SetInteger(r.kolej);
    o.ParamByName("t").SetString(r.typ);
    o.ParamByName("x").SetValue(r.pozx);
    o.ParamByName("y").SetValue(r.pozy);
    o.ParamByName("w").SetValue(r.szer);
    o.ParamByName("h").SetValue(r.wys);
    o.ParamByName("r").SetValue(r.obrot);
    o.ParamByName("o").SetValue(r.krycie);
    o.ParamByName("f").SetString(r.plik);
    o.ParamByName("p").SetString(r.params);
    o.ExecSQL();
  }
  // Nothing is committed until every row is in, so a throw before this line leaves the file
  // holding only the empty schema.
  tr.Commit();
  db.Close();
}

}  // namespace testsupport
