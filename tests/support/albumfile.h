#pragma once
// Customer album files (".fol2") for the import tests: a Firebird database
// made from a schema script of the tables the import reads, filled with the
// rows a test gives.
#include <QList>
#include <QString>
#include <QVariant>

namespace testsupport {

struct AlbumSheetRow {
  int id = 0;
  int kolej = 0;
  QString uklad;
  QString params;  // "name=value" lines
};

struct AlbumObjectRow {
  int sheetId = 0;
  int kolej = 0;
  QString typ;
  QVariant pozx, pozy, szer, wys, obrot, krycie;
  QString plik;
  QString params;
};

struct AlbumParamRow {
  QString section, name, value;
};

struct AlbumSpec {
  QList<AlbumParamRow> params;
  QList<AlbumSheetRow> sheets;
  QList<AlbumObjectRow> objects;
};

// Path of the schema script in the source tree.
QString AlbumSchemaPath();
// Writes a new album file at `path` (which must not exist).
void WriteAlbumFile(const QString& path, const AlbumSpec& spec);

}  // namespace testsupport
