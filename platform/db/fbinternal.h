#pragma once
// Inside the Firebird layer: status checks and one prepared statement with
// its parameter and result buffers. Not for use outside platform/db/.
#include <ibase.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/db/fbtypes.h"

namespace platform::fbi {

// Runs the after-attachment hook of SetClientSignalHooks, if any.
void AfterAttach();

// Throws DbError with the status vector's text when it reports an error.
void Check(const ISC_STATUS* status);
bool Failed(const ISC_STATUS* status);
DbError MakeError(const ISC_STATUS* status);
// The error with every occurrence of the secret masked (no password ever
// reaches an error text, whatever the server puts into its message).
DbError WithoutSecret(const DbError& e, const QString& secret);

// Describes one column of a result.
struct ColumnInfo {
  QString alias, relation, sqlName;
  FieldKind kind = FieldKind::Unknown;
  int size = 0, scale = 0, subType = 0;
  bool required = false;
};

// A prepared statement on a connection and transaction.
class Statement {
 public:
  Statement(isc_db_handle* db, isc_tr_handle* tr, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  const QStringList& ParamNames() const { return paramNames_; }
  // Values for the "?" positions in order (null QVariant = null).
  void SetParams(const std::vector<QVariant>& values);
  // Runs the statement. A select opens its cursor; a statement that returns
  // one row (RETURNING, EXECUTE PROCEDURE) keeps it for Fetch.
  void Execute();
  // Next result row into values; false at the end.
  bool Fetch(std::vector<QVariant>& values);
  const std::vector<ColumnInfo>& Columns() const { return columns_; }
  bool IsSelect() const { return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd; }
  int RowsAffected();

 private:
  struct Sqlda {
    std::vector<char> mem;
    std::vector<std::vector<char>> data;
    std::vector<short> ind;
    XSQLDA* da() { return reinterpret_cast<XSQLDA*>(mem.data()); }
    void Allocate(int n);
    void Buffers();
  };
  void BindOne(XSQLVAR& var, const QVariant& v, std::vector<char>& buf, short& ind);
  QVariant ReadOne(XSQLVAR& var);

  isc_db_handle* db_;
  isc_tr_handle* tr_;
  isc_stmt_handle stmt_ = 0;
  int type_ = 0;
  QStringList paramNames_;
  Sqlda in_, out_;
  std::vector<XSQLVAR> inDescribed_;
  std::vector<ColumnInfo> columns_;
  bool singletonPending_ = false;
  bool cursorOpen_ = false;
};

QByteArray ReadBlob(isc_db_handle* db, isc_tr_handle* tr, ISC_QUAD id);
ISC_QUAD WriteBlob(isc_db_handle* db, isc_tr_handle* tr, const QByteArray& bytes);

// An identifier usable unquoted (generators, tables named at run time).
bool IsPlainIdentifier(const QString& name);

// A column value as text, as a field's AsString gives it.
QString ValueText(const QVariant& v);

// Held while this process has a local database file open: marks the file as
// used with this process's lock folder. Refuses (DbError) when another
// process has it open with a different lock folder, which would damage it.
class LockFolderClaim {
 public:
  explicit LockFolderClaim(const QString& path);
  ~LockFolderClaim();
  LockFolderClaim(const LockFolderClaim&) = delete;
  LockFolderClaim& operator=(const LockFolderClaim&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace platform::fbi
