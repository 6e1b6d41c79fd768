#pragma once
// Our thin layer over the Firebird 3 client library (ibase.h, fbclient):
// connections, transactions with retaining commits, statements with :name
// parameters, generators, blobs and a cached dataset in the manner of the
// old data-access components the programs were written against.
//
// A plain local path opens the file through the embedded engine (no server);
// "host:path" reaches a Firebird server. Nothing here knows any program.
#include <QObject>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/fbtypes.h"

namespace platform {

// Login used for every connection and service. Defaults: "sysdba"/"plumtrove".
// A role, when named, is asked for at every connection (a login's rights on
// a server catalogue can come from a role granted to it).
struct DatabaseLogin {
  DatabaseLogin() = default;
  DatabaseLogin(QString u, QString p, QString r = {})
      : user(std::move(u)), password(std::move(p)), role(std::move(r)) {}
  QString user = QStringLiteral("sysdba");
  QString password = QStringLiteral("plumtrove");
  QString role;
};

// Reads section "Database", keys "User", "Password" and "Role" of a settings
// file, with the defaults above for what is missing or empty. Never writes.
DatabaseLogin ReadDatabaseLogin(const QString& iniPath);

// Sets the client up once, before its first use: FIREBIRD_LOCK, when unset,
// becomes a private per-user folder ($XDG_RUNTIME_DIR/vantor-firebird, else
// ~/.cache/vantor/firebird-lock); FIREBIRD points at a private configuration
// root of ours ("vantor-firebird-root" or "firebird-root" in the same place) whose
// firebird.conf lets several processes share an embedded database through
// that one lock folder and includes the original configuration for the rest;
// the client's shutdown notification goes to the hook of SetClientSignalHooks.
// Called by Database::Open, the services and CreateDatabase; harmless to call again.
void PrepareFirebirdClient();
// Stops the client library (and the embedded engine) before the program exits.
void ShutdownFirebirdClient();
// The program's termination handling, which the client's own signal
// handling would otherwise overrule: `afterAttach` runs after every
// attachment and service attachment (the client installs its SIGINT/SIGTERM
// handlers then); `clientShutdown` is asked when the client shuts down for
// a signal and says whether the program takes over the close. The
// termination handling sets them when it is installed.
void SetClientSignalHooks(std::function<void()> afterAttach, std::function<bool()> clientShutdown);
// The lock folder of the embedded engine (FIREBIRD_LOCK).
QString FirebirdLockFolder();
// "host:path", "host/port:path" or "[ipv6]...:path": a database on a server.
// A plain path, one with a drive letter included, is a local file for the
// embedded engine.
bool IsServerDatabaseName(const QString& name);

class Transaction;
class DataSet;
namespace fbi {
class LockFolderClaim;
}

class Database {
 public:
  Database();
  ~Database();  // Close()
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // A local file path (embedded engine) or "host:path" / "host/port:path".
  void SetDatabaseName(const QString& name) { name_ = name; }
  const QString& DatabaseName() const { return name_; }
  void SetLogin(const DatabaseLogin& login) { login_ = login; }
  const DatabaseLogin& Login() const { return login_; }
  // lc_ctype of the connection; "UNICODE_FSS" unless set.
  void SetCharacterSet(const QString& cs) { charset_ = cs; }
  const QString& CharacterSet() const { return charset_; }

  void Open();   // attach; DbError when it fails
  // Closes every dataset, rolls back open work, detaches. A connection the
  // server no longer has is only let go (nothing to detach, no error).
  void Close();
  bool Connected() const;
  // Asks the server about this attachment: true when it is open here but the
  // answer says the connection is gone (the server stopped or restarted, the
  // database was shut down, an administrator ended the attachment).
  bool ConnectionLost();
  // Attachments to this database other than this one (the engine's
  // monitoring table); DbError when it cannot be read.
  int OtherAttachments();

  // The client handle (isc_db_handle) for the layer's own use.
  unsigned int* Handle();

 private:
  friend class Transaction;
  QString name_;
  DatabaseLogin login_;
  QString charset_ = QStringLiteral("UNICODE_FSS");
  unsigned int handle_ = 0;
  std::vector<Transaction*> transactions_;
  std::unique_ptr<fbi::LockFolderClaim> claim_;  // while a local file is open
};

// One transaction of a connection. Started when first needed; ended by
// commit/rollback, or kept open by the retaining forms.
class Transaction {
 public:
  explicit Transaction(Database* db = nullptr);
  ~Transaction();  // rolls back open work
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void SetDatabase(Database* db);
  Database* GetDatabase() const { return db_; }
  // Parameter names as the old components took them: "read_committed",
  // "rec_version", "no_rec_version", "concurrency", "consistency", "nowait",
  // "wait", "read", "write". Default: read_committed, rec_version, nowait.
  void SetParams(const QStringList& params);
  const QStringList& Params() const { return params_; }

  void StartTransaction();
  bool InTransaction() const;
  void Commit();             // ends the transaction; closes its datasets
  void Rollback();           // likewise
  void CommitRetaining();    // commits and stays open; datasets keep their rows
  void RollbackRetaining();  // undoes uncommitted work and stays open

  // Executes one statement without parameters (DDL, simple DML).
  void ExecuteImmediate(const QString& sql);
  // GEN_ID(generator, increment); the name must be a plain identifier.
  qint64 GenId(const QString& generator, int increment = 1);

  unsigned int* Handle();  // starts the transaction when needed

 private:
  friend class Database;
  friend class DataSet;
  void CloseDataSets();
  void Detach();  // the database went away
  Database* db_ = nullptr;
  QStringList params_;
  unsigned int handle_ = 0;
  std::vector<DataSet*> datasets_;
};

// A column of a dataset, reading and writing the dataset's current row.
// Reading a null gives 0 / "" / empty bytes. Writing needs Edit or Insert state.
class Field {
 public:
  const QString& FieldName() const { return name_; }
  FieldKind Kind() const { return kind_; }
  int Size() const { return size_; }    // characters for text columns
  int Scale() const { return scale_; }  // decimals of numeric columns
  bool Required() const { return required_; }
  const QString& Origin() const { return relation_; }  // table the column comes from

  bool IsNull() const;
  QVariant Value() const;  // null QVariant for null
  int AsInteger() const;
  qint64 AsLargeInt() const;
  double AsFloat() const;
  QString AsString() const;
  QByteArray AsBytes() const;  // blob bytes, or UTF-8 of a text
  bool AsBoolean() const;

  void SetValue(const QVariant& v);  // null QVariant writes null
  void SetInteger(int v) { SetValue(QVariant(v)); }
  void SetLargeInt(qint64 v) { SetValue(QVariant(v)); }
  void SetFloat(double v) { SetValue(QVariant(v)); }
  void SetString(const QString& v) { SetValue(QVariant(v)); }
  void SetBytes(const QByteArray& v) { SetValue(QVariant(v)); }
  void SetBoolean(bool v) { SetValue(QVariant(v)); }
  void Clear() { SetValue(QVariant()); }

 private:
  friend class DataSet;
  DataSet* ds_ = nullptr;
  int index_ = 0;
  QString name_, relation_, sqlName_;
  FieldKind kind_ = FieldKind::Unknown;
  int size_ = 0, scale_ = 0, subType_ = 0;
  bool required_ = false;
};

// A statement parameter (:name). Values are converted to the column type.
class Param {
 public:
  explicit Param(QString name = {}) : name_(std::move(name)) {}
  const QString& Name() const { return name_; }
  bool IsNull() const { return value_.isNull(); }
  const QVariant& Value() const { return value_; }
  int AsInteger() const { return value_.toInt(); }
  QString AsString() const { return value_.toString(); }
  void SetValue(const QVariant& v) { value_ = v; }
  void SetInteger(int v) { value_ = v; }
  void SetLargeInt(qint64 v) { value_ = v; }
  void SetFloat(double v) { value_ = v; }
  void SetString(const QString& v) { value_ = v; }
  void SetBytes(const QByteArray& v) { value_ = v; }
  void Clear() { value_ = QVariant(); }

 private:
  QString name_;
  QVariant value_;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class GeneratorApply { OnNewRecord, OnPost };

// The cached dataset every editor sits on: the select's rows are fetched at
// open, one row is current, a row is changed in Edit/Insert state and written
// on Post through the insert or modify statement (by the row's old ID).
// Insert/modify/delete/refresh statements may be given; when they are not,
// they are made over the columns the select takes from its one table (the
// table after FROM), keyed by ID. Parameters in those statements: a column
// name for the row's new value, "OLD_" + column for the value fetched.
// Before a changed row is written or a row deleted, the row is locked and
// compared with what this dataset read (see SetCheckRowUnchanged): another
// connection's change or delete since then is never overwritten.
class DataSet : public QObject {
  Q_OBJECT
 public:
  using Event = std::function<void(DataSet&)>;

  explicit DataSet(Transaction* tr = nullptr, QObject* parent = nullptr);
  ~DataSet() override;

  void SetTransaction(Transaction* tr);
  Transaction* GetTransaction() const { return tr_; }
  Database* GetDatabase() const;

  // Statements; the list forms join their lines with line breaks.
  void SetSelectSQL(const QString& sql);
  void SetSelectSQL(const QStringList& lines) { SetSelectSQL(lines.join('\n')); }
  const QString& SelectSQL() const { return selectSql_; }
  void SetInsertSQL(const QString& sql) { insertSql_ = sql; }
  void SetModifySQL(const QString& sql) { modifySql_ = sql; }
  void SetDeleteSQL(const QString& sql) { deleteSql_ = sql; }
  void SetRefreshSQL(const QString& sql) { refreshSql_ = sql; }
  const QString& InsertSQL() const { return insertSql_; }
  const QString& ModifySQL() const { return modifySql_; }
  const QString& DeleteSQL() const { return deleteSql_; }
  const QString& RefreshSQL() const { return refreshSql_; }
  // Generator for the key field, applied on a new record or on post.
  void SetGenerator(const QString& generator, const QString& field, GeneratorApply apply, int increment = 1);
  void ClearGenerator();

  // Parameters of the select (kept across close and open).
  Param& ParamByName(const QString& name);
  QStringList ParamNames() const;

  void Open();
  // Opens with every row of the select locked by this transaction (SELECT
  // ... WITH LOCK): no other connection can change, delete or lock them
  // until this transaction ends; a row another one holds fails at once.
  void OpenLocked();
  void Close();
  bool Active() const { return state_ != DataSetState::Inactive; }
  // The table posts and deletes write to (the table after FROM).
  QString TableName() { return UpdateTable(); }
  DataSetState State() const { return state_; }
  bool Modified() const { return modified_; }

  // Navigation; every move first ends an edit (post when modified, else cancel).
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);  // rows actually moved
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecordCount() const;  // fetched rows; an unposted new row not counted
  int RecNo() const { return cur_ + 1; }  // 1-based; 0 with no row
  // Exact match of one or several fields (no options); moves there when found.
  bool Locate(const QString& field, const QVariant& value);
  bool Locate(const QStringList& fields, const QVariantList& values);

  void Append();  // new row at the end
  void Insert();  // new row before the current one
  void Edit();  // on an empty dataset: Insert
  void Post();
  void Cancel();
  void Delete();
  void Refresh();  // reads the current row again by its ID
  void CheckBrowseMode();

  int FieldCount() const { return int(fields_.size()); }
  Field& Fields(int i) { return *fields_.at(size_t(i)); }
  Field& FieldByName(const QString& name);  // DbError when missing
  Field* FindField(const QString& name);    // case-insensitive
  QStringList FieldNames() const;

  // Whether Post (of a changed row) and Delete first make sure the row still
  // holds what was read, refusing with RecordChangedError when it does not.
  // On by default for datasets over one table with an ID.
  void SetCheckRowUnchanged(bool on) { checkRow_ = on; }
  bool CheckRowUnchanged() const { return checkRow_; }

  // Events (IBX names). AfterScroll runs after open (when there are rows),
  // after every move, locate that found, append/insert, delete and cancel
  // of a new row. OnNewRecord fills a new row (the row counts as unmodified
  // afterwards).
  Event GetAfterScroll() const { return afterScroll_; }
  void SetAfterScroll(Event e) { afterScroll_ = std::move(e); }
  Event GetOnNewRecord() const { return onNewRecord_; }
  void SetOnNewRecord(Event e) { onNewRecord_ = std::move(e); }
  Event GetBeforePost() const { return beforePost_; }
  void SetBeforePost(Event e) { beforePost_ = std::move(e); }
  Event GetAfterPost() const { return afterPost_; }
  void SetAfterPost(Event e) { afterPost_ = std::move(e); }
  Event GetAfterDelete() const { return afterDelete_; }
  void SetAfterDelete(Event e) { afterDelete_ = std::move(e); }

  // The cache as the table model sees it: every row, an unposted new row included.
  int RowCount() const { return int(rows_.size()); }
  int CurrentRow() const { return cur_; }  // 0-based, -1 with no row
  QVariant CellValue(int row, int column) const;
  void MoveToRow(int row);  // scroll to a cached row (posts a pending edit first)

 Q_SIGNALS:
  void DataReset();              // opened, closed or all rows replaced
  void RowChanged(int row);      // values of one row changed
  void RowInserted(int row);     // a new row entered the cache
  void RowRemoved(int row);      // a row left the cache
  void CurrentRowChanged(int row);
  void StateChanged();

 private:
  friend class Field;
  friend class Transaction;
  enum class StatementKind { Insert, Modify, Delete, Refresh };
  void CheckActive() const;
  void CheckEditing(const char* what) const;
  void SetCurrent(int row, bool bof, bool eof);
  void DoAfterScroll();
  void NewRecord(int at);
  void ApplyGenerator();
  void Detach();
  QVariant GetCell(int column) const;
  void SetCell(int column, const QVariant& v);
  QVariant Normalize(const Field& f, const QVariant& v) const;
  QString UpdateTable();
  QString DefaultStatement(StatementKind kind);
  QString StatementText(StatementKind kind);
  std::vector<QVariant> RowParams(const QStringList& names, const std::vector<QVariant>& now,
                                  const std::vector<QVariant>& old) const;
  // Reads the cached row again from the database; false when it is gone.
  bool ReReadRow(int row);
  // Runs `write` only on a row that still holds `old`; otherwise re-reads
  // the row (`dropWhenGone`: a vanished row leaves the cache) and throws.
  void WriteCheckedRow(const std::vector<QVariant>& old, bool dropWhenGone, const std::function<void()>& write);

 protected:
  QVariant ParamValue(const QString& name) const;

 private:
  Transaction* tr_ = nullptr;
  QString selectSql_, insertSql_, modifySql_, deleteSql_, refreshSql_;
  QString genName_, genField_;
  GeneratorApply genApply_ = GeneratorApply::OnPost;
  int genIncrement_ = 1;
  std::vector<std::unique_ptr<Param>> params_;
  std::vector<std::unique_ptr<Field>> fields_;
  std::vector<std::unique_ptr<Field>> retired_;  // fields no longer selected, kept for old references
  std::vector<std::vector<QVariant>> rows_;   // values as fetched or posted
  std::vector<QVariant> editBuffer_;          // the row being edited or inserted
  std::vector<QVariant> editOrigin_;          // the row as it was when the edit began
  DataSetState state_ = DataSetState::Inactive;
  int cur_ = -1;
  int insertRow_ = -1;  // cache index of an unposted new row
  bool eof_ = true, bof_ = true, modified_ = false;
  bool checkRow_ = true, lockOnOpen_ = false;
  QString updateTable_;
  Event afterScroll_, onNewRecord_, beforePost_, afterPost_, afterDelete_;
};

// A statement with a result as a dataset: SQL (with :name parameters),
// Open for a select, ExecSQL for everything else.
class Query : public DataSet {
  Q_OBJECT
 public:
  explicit Query(Transaction* tr = nullptr, QObject* parent = nullptr) : DataSet(tr, parent) {}
  void SetSQL(const QString& sql) { SetSelectSQL(sql); }
  void SetSQL(const QStringList& lines) { SetSelectSQL(lines); }
  const QString& SQL() const { return SelectSQL(); }
  void ExecSQL();  // runs the statement with its parameters; no rows kept
  int RowsAffected() const { return rowsAffected_; }

 private:
  int rowsAffected_ = 0;
};

// Turns ":name" parameters into "?" (strings, quoted identifiers and comments
// untouched) and lists the names in order (a name may repeat).
QString ConvertNamedParams(const QString& sql, QStringList* names);

// Creating a database and running a schema script.
// CREATE DATABASE with the login, page size and default character set.
void CreateDatabase(const QString& path, const DatabaseLogin& login, int pageSize = 8192,
                    const QString& charset = QStringLiteral("UTF8"));
// Splits a script into statements: ";" ends a statement outside strings and
// comments; "SET TERM x ;" changes the terminator (for trigger bodies).
QStringList SplitScript(const QString& script);
// Runs every statement of a script in one transaction and commits it
// (DDL is committed before the first statement that needs what it created).
void RunScript(Database& db, const QString& script);
// CreateDatabase + RunScript with the script file's text.
void CreateDatabaseFromScript(const QString& path, const QString& scriptPath, const DatabaseLogin& login);

}  // namespace platform
