// Connections, transactions, fields and the cached dataset.
#include "platform/db/fbdb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "platform/db/fbinternal.h"
#include "platform/text/inifile.h"
#include "platform/text/textutil.h"

namespace platform {

using fbi::Check;

// ---------------------------------------------------------------- settings

DatabaseLogin ReadDatabaseLogin(const QString& iniPath) {
  // Starts from DatabaseLogin's defaults and lets the Database section of the ini override them.
  // An empty or absent User or Password keeps the default, while Role is always taken, empty or
  // not. A missing file gives the defaults untouched.
  DatabaseLogin login;
  if (iniPath.isEmpty() || !QFile::exists(iniPath)) return login;
  const TIniFile ini(iniPath);
  const QString user = ini.ReadString(QStringLiteral("Database"), QStringLiteral("User"), QString());
  const QString password = ini.ReadString(QStringLiteral("Database"), QStringLiteral("Password"), QString());
  if (!user.isEmpty()) login.user = user;
  if (!password.isEmpty()) login.password = password;
  login.role = ini.ReadString(QStringLiteral("Database"), QStringLiteral("Role"), QString());
  return login;
}

namespace {

// Each DPB entry is the tag, one length byte, then the bytes; a value over 255 bytes cannot be
// encoded and throws.
void AddDpbString(QByteArray& dpb, char tag, const QByteArray& value) {
  if (value.size() > 255) throw DbError(QStringLiteral("Connection parameter too long"));
  dpb.append(tag);
  dpb.append(char(value.size()));
  dpb.append(value);
}

// The embedded engine must be among the providers for a plain local path.
const QByteArray kProviders = QByteArrayLiteral("Providers = Remote, Engine12, Loopback");

}  // namespace

// ---------------------------------------------------------------- database

Database::Database() = default;

// Errors from Close are swallowed, since a destructor must not throw. Transactions still
// registered here get db_ reset to null so they no longer refer to this object.
Database::~Database() {
  try {
    Close();
  } catch (...) {
  }
  for (Transaction* t : transactions_) t->db_ = nullptr;
}

bool Database::Connected() const { return handle_ != 0; }

unsigned int* Database::Handle() { return &handle_; }

// Does nothing when already attached. The DPB carries user, password, optional charset and role,
// and the provider list. For a local file, a lock-folder claim is taken before the attach and kept
// for the attachment's lifetime.
void Database::Open() {
  if (Connected()) return;
  if (name_.isEmpty()) throw DbError(QStringLiteral("Database name is missing"));
  PrepareFirebirdClient();
  QByteArray dpb;
  dpb.append(char(isc_dpb_version1));
  AddDpbString(dpb, isc_dpb_user_name, login_.user.toUtf8());
  AddDpbString(dpb, isc_dpb_password, login_.password.toUtf8());
  if (!charset_.isEmpty()) AddDpbString(dpb, isc_dpb_lc_ctype, charset_.toUtf8());
  if (!login_.role.isEmpty()) AddDpbString(dpb, isc_dpb_sql_role_name, login_.role.toUtf8());
  AddDpbString(dpb, isc_dpb_config, kProviders);
  std::unique_ptr<fbi::LockFolderClaim> claim;
  if (!IsServerDatabaseName(name_)) claim = std::make_unique<fbi::LockFolderClaim>(name_);
  ISC_STATUS_ARRAY st;
  const QByteArray name = QFile::encodeName(name_);
  isc_db_handle h = 0;
  const ISC_STATUS failed = isc_attach_database(st, 0, name.constData(), &h, short(dpb.size()), dpb.constData());
  // The client installs its own SIGINT/SIGTERM handlers when it first attaches.
  fbi::AfterAttach();
  if (failed) throw fbi::WithoutSecret(fbi::MakeError(st), login_.password);
  // Handle and claim are stored only after success. A failed Open therefore leaves the object
  // unconnected, and the claim is released when it goes out of scope.
  handle_ = h;
  claim_ = std::move(claim);
}

// Closes every dataset of every transaction and rolls back the active ones before detaching; a
// rollback error is ignored.
void Database::Close() {
  if (!Connected()) return;
  for (Transaction* t : transactions_) {
    t->CloseDataSets();
    if (t->InTransaction()) {
      ISC_STATUS_ARRAY st;
      isc_tr_handle h = t->handle_;
      if (isc_rollback_transaction(st, &h)) {
        // The connection is going away; the server drops the work anyway.
      }
      t->handle_ = 0;
    }
  }
  ISC_STATUS_ARRAY st;
  isc_db_handle h = handle_;
  // handle_ is cleared before the detach, so the object counts as closed even if the detach then
  // throws.
  handle_ = 0;
  const ISC_STATUS failed = isc_detach_database(st, &h);
  claim_.reset();
  if (failed) {
    DbError e = fbi::MakeError(st);
    // The server has already dropped this attachment: let the handle go.
    if (e.ConnectionLost()) {
      // A handle the failed detach left set is released with a second detach, and the error is not
      // thrown.
      if (h) isc_detach_database(st, &h);
      return;
    }
    throw e;
  }
}

// Probes the attachment with a small info request. Success means it is alive; a failure is judged
// by its status codes. Not connected gives false.
bool Database::ConnectionLost() {
  if (!Connected()) return false;
  ISC_STATUS_ARRAY st;
  const char items[] = {isc_info_attachment_id, isc_info_end};
  char answer[32];
  if (!isc_database_info(st, &handle_, short(sizeof items), items, short(sizeof answer), answer)) return false;
  return fbi::MakeError(st).ConnectionLost();
}

// Counts the user attachments to this database other than this one, from the monitoring table,
// leaving out system attachments.
int Database::OtherAttachments() {
  if (!Connected()) throw DbError(QStringLiteral("The database is not open"));
  // A transaction of its own: the count must not wait for, nor end, the
  // program's work. The monitoring snapshot is taken at its first use.
  Transaction tr(this);
  // Read-only and nowait, so the count can neither write nor wait on a lock.
  tr.SetParams({QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("read")});
  int count = 0;
  {
    // The statement is dropped at the end of this block, before the commit ends the transaction.
    fbi::Statement q(&handle_, reinterpret_cast<isc_tr_handle*>(tr.Handle()),
                     QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                    "CURRENT_CONNECTION and coalesce(MON$SYSTEM_FLAG, 0) = 0"));
    q.Execute();
    std::vector<QVariant> row;
    if (q.Fetch(row) && !row.empty()) count = row[0].toInt();
  }
  // Had anything above thrown, the Transaction destructor would roll the transaction back instead.
  tr.Commit();
  return count;
}

// ---------------------------------------------------------------- transaction

Transaction::Transaction(Database* db)
    : params_{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")} {
  // Defaults to read committed, record version, nowait. Registering with the database lets
  // Database::Close end this transaction.
  SetDatabase(db);
}

// Datasets are detached first: they are closed and unlinked without touching this list. An active
// transaction is then rolled back with its error ignored, and the transaction unregisters from the
// database.
Transaction::~Transaction() {
  for (DataSet* ds : datasets_) ds->Detach();
  datasets_.clear();
  if (handle_) {
    ISC_STATUS_ARRAY st;
    isc_rollback_transaction(st, &handle_);
    handle_ = 0;
  }
  SetDatabase(nullptr);
}

// Keeps the database's list of transactions in step with db_. Refused while the transaction is
// running, since its handle belongs to the old attachment.
void Transaction::SetDatabase(Database* db) {
  if (db == db_) return;
  if (handle_) throw DbError(QStringLiteral("Cannot change the database of an active transaction"));
  if (db_) std::erase(db_->transactions_, this);
  db_ = db;
  if (db_) db_->transactions_.push_back(this);
}

// The parameters are only read when the transaction starts, so they cannot change while it runs.
void Transaction::SetParams(const QStringList& params) {
  if (handle_) throw DbError(QStringLiteral("Cannot change the parameters of an active transaction"));
  params_ = params;
}

bool Transaction::InTransaction() const { return handle_ != 0; }

// Each parameter word, trimmed and case-insensitive, becomes its TPB byte after the version byte.
// Blank words are skipped, and an unknown word throws before anything starts. The defaults give
// version3, read_committed, rec_version, nowait.
void Transaction::StartTransaction() {
  if (handle_) throw DbError(QStringLiteral("Transaction is active"));
  if (!db_ || !db_->Connected()) throw DbError(QStringLiteral("Database not open"));
  QByteArray tpb;
  tpb.append(char(isc_tpb_version3));
  for (const QString& p : params_) {
    const QString k = p.trimmed().toLower();
    if (k.isEmpty()) continue;
    if (k == "read_committed") tpb.append(char(isc_tpb_read_committed));
    else if (k == "rec_version") tpb.append(char(isc_tpb_rec_version));
    else if (k == "no_rec_version") tpb.append(char(isc_tpb_no_rec_version));
    else if (k == "concurrency") tpb.append(char(isc_tpb_concurrency));
    else if (k == "consistency") tpb.append(char(isc_tpb_consistency));
    else if (k == "nowait") tpb.append(char(isc_tpb_nowait));
    else if (k == "wait") tpb.append(char(isc_tpb_wait));
    else if (k == "read") tpb.append(char(isc_tpb_read));
    else if (k == "write") tpb.append(char(isc_tpb_write));
    else throw DbError(QStringLiteral("Unknown transaction parameter: %1").arg(p));
  }
  ISC_STATUS_ARRAY st;
  isc_tr_handle h = 0;
  // The transaction covers this one database only.
  if (isc_start_transaction(st, &h, 1, db_->Handle(), unsigned(tpb.size()), tpb.constData()))
    throw fbi::MakeError(st);
  handle_ = h;
}

// Starts the transaction on first use, so statements and datasets need no explicit
// StartTransaction.
unsigned int* Transaction::Handle() {
  if (!handle_) StartTransaction();
  return &handle_;
}

void Transaction::CloseDataSets() {
  // Works on a copy, so the loop is not disturbed if a handler reached through Close changes the
  // list.
  const auto copy = datasets_;
  for (DataSet* ds : copy) ds->Close();
}

// Forgets the handle and the database without ending anything on the server.
void Transaction::Detach() {
  handle_ = 0;
  db_ = nullptr;
}

// Does nothing without an active transaction. Datasets are closed before committing;
// CommitRetaining keeps the transaction context and so leaves them open.
void Transaction::Commit() {
  if (!handle_) return;
  CloseDataSets();
  ISC_STATUS_ARRAY st;
  Check((isc_commit_transaction(st, &handle_), st));
  handle_ = 0;
}

void Transaction::Rollback() {
  if (!handle_) return;
  CloseDataSets();
  ISC_STATUS_ARRAY st;
  Check((isc_rollback_transaction(st, &handle_), st));
  handle_ = 0;
}

// Commits the work but keeps the same handle and context, so open datasets stay open.
void Transaction::CommitRetaining() {
  if (!handle_) return;
  ISC_STATUS_ARRAY st;
  Check((isc_commit_retaining(st, &handle_), st));
}

void Transaction::RollbackRetaining() {
  if (!handle_) return;
  ISC_STATUS_ARRAY st;
  Check((isc_rollback_retaining(st, &handle_), st));
}

// Runs a statement without parameters or results, starting the transaction if needed; the
// savepoint commands go through here.
void Transaction::ExecuteImmediate(const QString& sql) {
  if (!db_ || !db_->Connected()) throw DbError(QStringLiteral("Database not open"));
  const QByteArray text = sql.toUtf8();
  ISC_STATUS_ARRAY st;
  Check((isc_dsql_execute_immediate(st, db_->Handle(), Handle(), 0, text.constData(), SQL_DIALECT_V6, nullptr), st));
}

// The generator name is checked because it is pasted into the SQL text; the increment is a number.
// (GEN_ORDERS, 1) runs select gen_id(GEN_ORDERS, 1) from rdb$database and returns the new value.
qint64 Transaction::GenId(const QString& generator, int increment) {
  if (!fbi::IsPlainIdentifier(generator)) throw DbError(QStringLiteral("Invalid generator name: %1").arg(generator));
  if (!db_ || !db_->Connected()) throw DbError(QStringLiteral("Database not open"));
  fbi::Statement stmt(db_->Handle(), Handle(),
                      QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(generator, QString::number(increment)));
  stmt.Execute();
  std::vector<QVariant> row;
  if (!stmt.Fetch(row) || row.empty()) throw DbError(QStringLiteral("Generator %1 gave no value").arg(generator));
  return row[0].toLongLong();
}

// ---------------------------------------------------------------- values

QString fbi::ValueText(const QVariant& v) {
  // Display text of a cell. Null gives empty, doubles get 15 significant digits, booleans True or
  // False, and date-times stop at the second, unlike VariantText, which keeps milliseconds for
  // binding.
  if (v.isNull() || !v.isValid()) return {};
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
      return QString::fromUtf8(v.toByteArray());
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
      return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
      return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
      return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
      return v.toString();
  }
}

namespace {

// Unlike IsNumericVariant, Bool is not a number here, so a boolean is converted and compared as a
// boolean.
bool IsNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
      return true;
    default:
      return false;
  }
}

bool IsFloating(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

// Null gives 0 and booleans 1 or 0. Floating values are rounded, so 2.5 gives 3. Text is parsed as
// a plain integer, then by TryStrToInt. Anything else throws with the field's name.
qint64 ToInteger(const QVariant& v, const QString& field) {
  if (v.isNull() || !v.isValid()) return 0;
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
  if (IsFloating(v)) return qint64(std::llround(v.toDouble()));
  if (IsNumber(v)) return v.toLongLong();
  const QString s = fbi::ValueText(v);
  bool ok = false;
  const qint64 n = s.toLongLong(&ok);
  if (ok) return n;
  if (auto i = TryStrToInt(s)) return *i;
  throw DbError(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(s, field));
}

// Null, booleans and numbers follow ToInteger's rules without rounding; text goes through
// TryStrToFloatC, and unparsable text throws.
double ToFloat(const QVariant& v, const QString& field) {
  if (v.isNull() || !v.isValid()) return 0;
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
  if (IsNumber(v)) return v.toDouble();
  const QString s = fbi::ValueText(v);
  if (auto d = TryStrToFloatC(s)) return *d;
  throw DbError(QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(s, field));
}

// Two nulls are equal; a null and a value are not. Numbers compare by value across types, so int 2
// equals double 2.0. A number against text parses the text: an integer 5 equals "5" but not "5.0".
// All else compares display texts.
bool SameValue(const QVariant& a, const QVariant& b) {
  const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
  if (an || bn) return an && bn;
  if (IsNumber(a) && IsNumber(b)) {
    if (IsFloating(a) || IsFloating(b)) return a.toDouble() == b.toDouble();
    return a.toLongLong() == b.toLongLong();
  }
  if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray) return a.toByteArray() == b.toByteArray();
  if (IsNumber(a) || IsNumber(b)) {
    // A number against a text: equal when the text is that number.
    const QVariant& num = IsNumber(a) ? a : b;
    const QString text = fbi::ValueText(IsNumber(a) ? b : a);
    if (IsFloating(num)) {
      auto d = TryStrToFloatC(text);
      return d && *d == num.toDouble();
    }
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok && n == num.toLongLong();
  }
  return fbi::ValueText(a) == fbi::ValueText(b);
}

}  // namespace

// ---------------------------------------------------------------- field

bool Field::IsNull() const {
  // Every accessor reads through the dataset, so it sees the edit buffer while editing and the
  // current cached row otherwise.
  const QVariant v = ds_->GetCell(index_);
  return v.isNull() || !v.isValid();
}
QVariant Field::Value() const { return ds_->GetCell(index_); }
// The 64-bit value is narrowed to int.
int Field::AsInteger() const { return int(ToInteger(ds_->GetCell(index_), name_)); }
qint64 Field::AsLargeInt() const { return ToInteger(ds_->GetCell(index_), name_); }
double Field::AsFloat() const { return ToFloat(ds_->GetCell(index_), name_); }
QString Field::AsString() const { return fbi::ValueText(ds_->GetCell(index_)); }
QByteArray Field::AsBytes() const {
  const QVariant v = ds_->GetCell(index_);
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
  return fbi::ValueText(v).toUtf8();
}
// Null is false and a number is true when not zero. Text is true only for true in any case, or for
// 1.
bool Field::AsBoolean() const {
  const QVariant v = ds_->GetCell(index_);
  if (v.isNull() || !v.isValid()) return false;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (IsNumber(v)) return v.toDouble() != 0;
  const QString s = fbi::ValueText(v);
  return s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("1");
}
// Goes through SetCell, which normalises the value to the field's kind and needs edit or insert
// mode.
void Field::SetValue(const QVariant& v) { ds_->SetCell(index_, v); }

// ---------------------------------------------------------------- named parameters

QString ConvertNamedParams(const QString& sql, QStringList* names) {
  QString out;
  out.reserve(sql.size());
  if (names) names->clear();
  const qsizetype n = sql.size();
  auto identStart = [](QChar c) { return c.isLetter() || c == u'_'; };
  auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
      const qsizetype start = i;
      // A quote never closed copies the rest of the text, since mid stops at the end.
      ++i;
      while (i < n) {
        if (sql[i] == c) {
          if (i + 1 < n && sql[i + 1] == c) {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      out += sql.mid(start, i - start + 1);
      continue;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      const qsizetype end = sql.indexOf(u'\n', i);
      const qsizetype stop = end < 0 ? n : end;
      out += sql.mid(i, stop - i);
      // i is set one before the stop so the loop's ++i lands on it; the newline itself is then
      // copied by the plain path.
      i = stop - 1;
      continue;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
      const qsizetype stop = end < 0 ? n : end + 2;
      out += sql.mid(i, stop - i);
      i = stop - 1;
      continue;
    }
    if (c == u':' && i + 1 < n && identStart(sql[i + 1]) && (i == 0 || sql[i - 1] != u':')) {
      qsizetype j = i + 1;
      while (j < n && identChar(sql[j])) ++j;
      if (names) names->append(sql.mid(i + 1, j - i - 1));
      out += u'?';
      i = j - 1;
      continue;
    }
    out += c;
  }
  return out;
}

// ---------------------------------------------------------------- dataset

DataSet::DataSet(Transaction* tr, QObject* parent) : QObject(parent) { SetTransaction(tr); }

// Unregisters from its transaction so the transaction's list holds no freed dataset.
DataSet::~DataSet() {
  if (tr_) std::erase(tr_->datasets_, this);
}

// Closes first, since the cached rows came from the old transaction, then moves the registration.
void DataSet::SetTransaction(Transaction* tr) {
  if (tr == tr_) return;
  if (Active()) Close();
  if (tr_) std::erase(tr_->datasets_, this);
  tr_ = tr;
  if (tr_) tr_->datasets_.push_back(this);
}

// Closes and forgets the transaction without touching its list, which the transaction clears
// itself in its destructor.
void DataSet::Detach() {
  if (Active()) Close();
  tr_ = nullptr;
}

Database* DataSet::GetDatabase() const { return tr_ ? tr_->GetDatabase() : nullptr; }

// A new select also forgets the cached update table, which is taken from the select's FROM.
void DataSet::SetSelectSQL(const QString& sql) {
  if (Active()) Close();
  selectSql_ = sql;
  updateTable_.clear();
}

// Only stored here; ApplyGenerator uses them at a new record or at post, as apply says.
void DataSet::SetGenerator(const QString& generator, const QString& field, GeneratorApply apply, int increment) {
  genName_ = generator;
  genField_ = field;
  genApply_ = apply;
  genIncrement_ = increment;
}

void DataSet::ClearGenerator() {
  genName_.clear();
  genField_.clear();
}

// Finds a parameter case-insensitively or creates it, so setting a parameter never fails. Each
// parameter is held by unique_ptr, so the returned reference stays valid as more are added.
Param& DataSet::ParamByName(const QString& name) {
  for (auto& p : params_)
    if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return *p;
  params_.push_back(std::make_unique<Param>(name));
  return *params_.back();
}

QStringList DataSet::ParamNames() const {
  QStringList r;
  for (auto& p : params_) r << p->Name();
  return r;
}

void DataSet::CheckActive() const {
  if (!Active()) throw DbError(QStringLiteral("Dataset is closed"));
}

void DataSet::CheckEditing(const char* what) const {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    throw DbError(QStringLiteral("Dataset not in edit or insert mode (%1)").arg(QString::fromUtf8(what)));
}

namespace {
// The connection and transaction a statement of the dataset runs on.
struct Handles {
  isc_db_handle* db;
  isc_tr_handle* tr;
};
// Throws without a transaction or an open database; tr->Handle() starts the transaction if needed.
Handles HandlesOf(Transaction* tr) {
  if (!tr) throw DbError(QStringLiteral("Transaction not assigned"));
  Database* db = tr->GetDatabase();
  if (!db || !db->Connected()) throw DbError(QStringLiteral("Database not open"));
  return {db->Handle(), tr->Handle()};
}
}  // namespace

// An unknown name gives an invalid QVariant, which binds as null.
QVariant DataSet::ParamValue(const QString& name) const {
  for (auto& p : params_)
    if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return p->Value();
  return {};
}

// Does nothing when already open. Parameters are matched by name to the ? positions. Every row is
// fetched into rows_ at once, and the cursor goes to the first row. With lockOnOpen_, WITH LOCK is
// appended to the select.
void DataSet::Open() {
  if (Active()) return;
  if (selectSql_.trimmed().isEmpty()) throw DbError(QStringLiteral("Select statement is empty"));
  const Handles h = HandlesOf(tr_);
  fbi::Statement stmt(h.db, h.tr, lockOnOpen_ ? selectSql_ + QStringLiteral("\nwith lock") : selectSql_);
  std::vector<QVariant> values;
  for (const QString& n : stmt.ParamNames()) values.push_back(ParamValue(n));
  stmt.SetParams(values);
  stmt.Execute();

  // Field objects live as long as the dataset, so references taken before a
  // reopen stay valid; duplicate column names get a number (ID, ID1, ...).
  std::vector<std::unique_ptr<Field>> old = std::move(fields_);
  fields_.clear();
  const auto& cols = stmt.Columns();
  for (size_t i = 0; i < cols.size(); ++i) {
    // The name is the alias, else the column name, else F_ and the position, so the third unnamed
    // column is F_3. Repeated names get a number: two ID columns become ID and ID1.
    QString name = cols[i].alias.isEmpty() ? cols[i].sqlName : cols[i].alias;
    if (name.isEmpty()) name = QStringLiteral("F_%1").arg(i + 1);
    const QString base = name;
    for (int k = 1; FindField(name); ++k) name = base + QString::number(k);
    std::unique_ptr<Field> f;
    // A Field of the same name from the last open is reused and given its new position and
    // description.
    for (auto& o : old)
      if (o && o->name_.compare(name, Qt::CaseInsensitive) == 0) {
        f = std::move(o);
        break;
      }
    if (!f) f = std::make_unique<Field>();
    f->ds_ = this;
    f->index_ = int(i);
    f->name_ = name;
    f->relation_ = cols[i].relation;
    f->sqlName_ = cols[i].sqlName;
    f->kind_ = cols[i].kind;
    f->size_ = cols[i].size;
    f->scale_ = cols[i].scale;
    f->subType_ = cols[i].subType;
    f->required_ = cols[i].required;
    fields_.push_back(std::move(f));
  }
  // Fields whose names are gone move to retired_ with index -1, so old references read null
  // through GetCell.
  for (auto& o : old)
    if (o) {
      o->index_ = -1;
      retired_.push_back(std::move(o));
    }

  rows_.clear();
  while (stmt.Fetch(values)) rows_.push_back(values);
  state_ = DataSetState::Browse;
  modified_ = false;
  insertRow_ = -1;
  cur_ = rows_.empty() ? -1 : 0;
  // bof is set even when there are rows; eof is set only when there are none.
  bof_ = true;
  eof_ = rows_.empty();
  Q_EMIT DataReset();
  Q_EMIT StateChanged();
  Q_EMIT CurrentRowChanged(cur_);
  // AfterScroll runs only when there is a current row.
  if (!rows_.empty()) DoAfterScroll();
}

// The flag is reset on success and on failure alike, so a later Open is a plain one.
void DataSet::OpenLocked() {
  lockOnOpen_ = true;
  try {
    Open();
  } catch (...) {
    lockOnOpen_ = false;
    throw;
  }
  lockOnOpen_ = false;
}

// Drops the rows and any pending edit without writing; the Field objects remain.
void DataSet::Close() {
  if (!Active()) return;
  rows_.clear();
  editBuffer_.clear();
  editOrigin_.clear();
  state_ = DataSetState::Inactive;
  modified_ = false;
  insertRow_ = -1;
  cur_ = -1;
  bof_ = eof_ = true;
  Q_EMIT DataReset();
  Q_EMIT StateChanged();
  Q_EMIT CurrentRowChanged(-1);
}

// While editing or inserting every read comes from the edit buffer, otherwise from the current
// cached row. A negative or out-of-range column, or no current row, gives null.
QVariant DataSet::GetCell(int column) const {
  if (column < 0) return {};
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
    if (size_t(column) < editBuffer_.size()) return editBuffer_[size_t(column)];
    return {};
  }
  if (cur_ < 0 || size_t(cur_) >= rows_.size()) return {};
  const auto& r = rows_[size_t(cur_)];
  return size_t(column) < r.size() ? r[size_t(column)] : QVariant();
}

// Converts a value to the form the field's kind keeps in the cache, so comparisons and posts see
// one form. 19.999 into a scale-2 NUMERIC becomes round(1999.9) / 100 = 20.0. True into a VARCHAR
// becomes "1".
QVariant DataSet::Normalize(const Field& f, const QVariant& v) const {
  if (v.isNull() || !v.isValid()) return {};
  switch (f.kind_) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
      return int(ToInteger(v, f.name_));
    case FieldKind::BigInt:
      return qlonglong(ToInteger(v, f.name_));
    case FieldKind::Numeric: {
      const double d = ToFloat(v, f.name_);
      const double m = std::pow(10.0, f.scale_);
      return std::round(d * m) / m;
    }
    case FieldKind::Float:
    case FieldKind::Double:
      return ToFloat(v, f.name_);
    case FieldKind::Char:
    case FieldKind::VarChar:
      if ((f.subType_ & 0xFF) == 1 && v.typeId() == QMetaType::QByteArray) return v;
      return v.typeId() == QMetaType::Bool ? QVariant(QString(v.toBool() ? "1" : "0")) : QVariant(fbi::ValueText(v));
    case FieldKind::Text:
      return fbi::ValueText(v);
    case FieldKind::Blob:
      return v.typeId() == QMetaType::QByteArray ? v : QVariant(fbi::ValueText(v).toUtf8());
    case FieldKind::Boolean:
      if (v.typeId() == QMetaType::Bool) return v;
      return IsNumber(v) ? QVariant(v.toDouble() != 0) : QVariant(fbi::ValueText(v).compare("true", Qt::CaseInsensitive) == 0);
    default:
      return v;
  }
}

// Needs an open dataset in edit or insert mode. The normalised value goes into the edit buffer
// only; rows_ changes at Post.
void DataSet::SetCell(int column, const QVariant& v) {
  if (column < 0) throw DbError(QStringLiteral("Field is not part of the open dataset"));
  CheckActive();
  CheckEditing("set field value");
  const QVariant n = Normalize(*fields_[size_t(column)], v);
  editBuffer_[size_t(column)] = n;
  modified_ = true;
  Q_EMIT RowChanged(cur_);
}

// Case-insensitive; the first match wins.
Field* DataSet::FindField(const QString& name) {
  for (auto& f : fields_)
    if (f->name_.compare(name, Qt::CaseInsensitive) == 0) return f.get();
  return nullptr;
}

Field& DataSet::FieldByName(const QString& name) {
  if (Field* f = FindField(name)) return *f;
  throw DbError(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList DataSet::FieldNames() const {
  QStringList r;
  for (auto& f : fields_) r << f->name_;
  return r;
}

// During insert the unposted new row is already in rows_, so it is not counted.
int DataSet::RecordCount() const {
  if (!Active()) return 0;
  return int(rows_.size()) - (state_ == DataSetState::Insert ? 1 : 0);
}

// Reads any row by position, showing the edit buffer for the row being edited, so unposted values
// are visible.
QVariant DataSet::CellValue(int row, int column) const {
  if (row < 0 || size_t(row) >= rows_.size() || column < 0) return {};
  if (row == cur_ && (state_ == DataSetState::Edit || state_ == DataSetState::Insert))
    return size_t(column) < editBuffer_.size() ? editBuffer_[size_t(column)] : QVariant();
  const auto& r = rows_[size_t(row)];
  return size_t(column) < r.size() ? r[size_t(column)] : QVariant();
}

void DataSet::DoAfterScroll() {
  if (afterScroll_) {
    Event e = afterScroll_;  // the handler may replace itself
    e(*this);
  }
}

// CurrentRowChanged is emitted only when the row changes, but AfterScroll runs every time.
void DataSet::SetCurrent(int row, bool bof, bool eof) {
  const int before = cur_;
  cur_ = row;
  bof_ = bof;
  eof_ = eof;
  if (before != cur_) Q_EMIT CurrentRowChanged(cur_);
  DoAfterScroll();
}

// Leaves edit or insert mode before a move. A modified buffer is posted, which may throw and so
// stop the move. An untouched one is cancelled, which removes an untouched new row.
void DataSet::CheckBrowseMode() {
  if (!Active()) return;
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
    if (modified_) Post();
    else Cancel();
  }
}

// An empty dataset gives no current row, with both bof and eof set.
void DataSet::First() {
  CheckActive();
  CheckBrowseMode();
  SetCurrent(rows_.empty() ? -1 : 0, true, rows_.empty());
}

void DataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  // eof is always set at the last row; bof is set only when the dataset is empty.
  SetCurrent(int(rows_.size()) - 1, rows_.empty(), true);
}

void DataSet::Next() { MoveBy(1); }
void DataSet::Prior() { MoveBy(-1); }

// Clamps to the first or last row and sets bof or eof when the move was cut short, then returns
// the distance actually moved. At row 3 of 5, MoveBy(4) lands on row 4, sets eof and returns 1.
// MoveBy(0) keeps the flags.
int DataSet::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  const int n = int(rows_.size());
  if (n == 0) {
    SetCurrent(-1, true, true);
    return 0;
  }
  int target = cur_ + distance;
  bool bof = false, eof = false;
  if (target < 0) {
    target = 0;
    bof = true;
  } else if (target >= n) {
    target = n - 1;
    eof = true;
  }
  const int moved = target - cur_;
  if (distance == 0) {
    bof = bof_;
    eof = eof_;
  }
  SetCurrent(target, bof, eof);
  return moved;
}

void DataSet::MoveToRow(int row) {
  CheckActive();
  if (row == cur_) return;
  // The pending insert position is read before CheckBrowseMode can remove it. Inserting at 2 and
  // then jumping untouched to 5 removes row 2, so the target becomes 4.
  const int pending = state_ == DataSetState::Insert ? insertRow_ : -1;
  const size_t before = rows_.size();
  CheckBrowseMode();
  // Cancelling an untouched new row takes it out of the cache.
  if (pending >= 0 && rows_.size() < before && pending < row) --row;
  if (row < 0 || row >= int(rows_.size()) || row == cur_) return;
  SetCurrent(row, false, false);
}

bool DataSet::Locate(const QString& field, const QVariant& value) {
  return Locate(QStringList{field}, QVariantList{value});
}

// Leaves edit mode first, then moves to the first cached row whose named fields all match by
// SameValue. With no match the position stays and the result is false. Unknown field names throw.
bool DataSet::Locate(const QStringList& fields, const QVariantList& values) {
  CheckActive();
  CheckBrowseMode();
  if (fields.size() != values.size()) throw DbError(QStringLiteral("Locate: fields and values differ in number"));
  std::vector<int> idx;
  for (const QString& f : fields) idx.push_back(FieldByName(f).index_);
  for (size_t r = 0; r < rows_.size(); ++r) {
    bool match = true;
    for (size_t k = 0; k < idx.size() && match; ++k)
      match = SameValue(rows_[r][size_t(idx[k])], values[qsizetype(k)]);
    if (match) {
      SetCurrent(int(r), false, false);
      return true;
    }
  }
  return false;
}

// Fills the generator field only while it is null, so a key set by an OnNewRecord handler or the
// user is kept. The value is written straight into the edit buffer, leaving modified_ as it was.
void DataSet::ApplyGenerator() {
  if (genName_.isEmpty() || genField_.isEmpty() || !tr_) return;
  Field& f = FieldByName(genField_);
  if (!f.IsNull()) return;
  const qint64 id = tr_->GenId(genName_, genIncrement_);
  editBuffer_[size_t(f.index_)] = Normalize(f, QVariant(qlonglong(id)));
}

// Puts an all-null row into the cache at the clamped position and edits it in a fresh buffer;
// Cancel takes that row out again.
void DataSet::NewRecord(int at) {
  CheckActive();
  CheckBrowseMode();
  if (at < 0) at = 0;
  if (at > int(rows_.size())) at = int(rows_.size());
  rows_.insert(rows_.begin() + at, std::vector<QVariant>(fields_.size()));
  editBuffer_.assign(fields_.size(), QVariant());
  editOrigin_.clear();
  insertRow_ = at;
  cur_ = at;
  state_ = DataSetState::Insert;
  Q_EMIT RowInserted(at);
  Q_EMIT StateChanged();
  Q_EMIT CurrentRowChanged(cur_);
  if (genApply_ == GeneratorApply::OnNewRecord) ApplyGenerator();
  if (onNewRecord_) onNewRecord_(*this);
  // Cleared after the generator and the OnNewRecord handler have filled defaults, so only later
  // changes mark the row modified, and an untouched new row is dropped by CheckBrowseMode.
  modified_ = false;
  bof_ = eof_ = false;
  Q_EMIT RowChanged(cur_);
  DoAfterScroll();
}

void DataSet::Append() {
  CheckActive();
  CheckBrowseMode();
  NewRecord(int(rows_.size()));
}

void DataSet::Insert() {
  CheckActive();
  CheckBrowseMode();
  NewRecord(cur_ < 0 ? 0 : cur_);
}

// Does nothing when already editing; on an empty dataset Edit becomes Insert. editOrigin_ keeps
// the row as the edit began, for Post's merge.
void DataSet::Edit() {
  CheckActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  if (rows_.empty()) {
    Insert();
    return;
  }
  editBuffer_ = rows_[size_t(cur_)];
  editOrigin_ = editBuffer_;
  state_ = DataSetState::Edit;
  modified_ = false;
  Q_EMIT StateChanged();
}

// In edit mode the buffer is dropped and the cached row shows again. In insert mode the
// placeholder row is taken out and the cursor goes to the row now at that position, or to the last
// row.
void DataSet::Cancel() {
  editOrigin_.clear();
  if (state_ == DataSetState::Edit) {
    editBuffer_.clear();
    state_ = DataSetState::Browse;
    modified_ = false;
    Q_EMIT RowChanged(cur_);
    Q_EMIT StateChanged();
    return;
  }
  if (state_ != DataSetState::Insert) return;
  const int at = insertRow_;
  rows_.erase(rows_.begin() + at);
  editBuffer_.clear();
  insertRow_ = -1;
  state_ = DataSetState::Browse;
  modified_ = false;
  Q_EMIT RowRemoved(at);
  Q_EMIT StateChanged();
  const int n = int(rows_.size());
  SetCurrent(n == 0 ? -1 : std::min(at, n - 1), n == 0, n == 0);
}

namespace {

// Upper-case plain names go bare; others are double-quoted with inner quotes doubled, since
// unquoted names are folded to upper case. ID stays ID, and Name becomes "Name".
QString QuoteIdent(const QString& id) {
  return fbi::IsPlainIdentifier(id) && id == id.toUpper() ? id : '"' + QString(id).replace('"', "\"\"") + '"';
}

// Kinds the database compares exactly with the value as read (text with its
// padding rules, numbers at the column's own precision); the others (BLOBs,
// times with fractions finer than the cache keeps) are compared here after
// the row is locked, as the client reads them.
bool ComparedInStatement(FieldKind k) {
  switch (k) {
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::BigInt: case FieldKind::Numeric:
    case FieldKind::Float: case FieldKind::Double: case FieldKind::Char: case FieldKind::VarChar:
    case FieldKind::Boolean: case FieldKind::Date:
      return true;
    default:
      return false;
  }
}

// An empty BLOB and a null one are the same picture or text to every reader.
bool SameStored(const QVariant& a, const QVariant& b) {
  auto empty = [](const QVariant& v) {
    if (v.isNull() || !v.isValid()) return true;
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
    if (v.typeId() == QMetaType::QString) return v.toString().isEmpty();
    return false;
  };
  if (empty(a) || empty(b)) return empty(a) && empty(b);
  return SameValue(a, b);
}

// Savepoint that WriteCheckedRow sets around one write when columns are compared after the lock.
const QString kRowCheckSavepoint = QStringLiteral("VANTOR_ROW_CHECK");

}  // namespace

// Takes the first FROM name in the select, cached until the select changes. Quoted names keep
// their case, without quotes; bare names are upper-cased, so "select * from orders o" gives
// ORDERS.
QString DataSet::UpdateTable() {
  if (!updateTable_.isEmpty()) return updateTable_;
  static const QRegularExpression re(QStringLiteral("\\bfrom\\s+(\"[^\"]+\"|[A-Za-z][A-Za-z0-9_$]*)"),
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(selectSql_);
  if (!m.hasMatch()) throw DbError(QStringLiteral("No table to update in: %1").arg(selectSql_));
  QString t = m.captured(1);
  if (t.startsWith('"')) t = t.mid(1, t.size() - 2);
  else t = t.toUpper();
  updateTable_ = t;
  return t;
}

// Builds the statement from the fields that come from the update table, bound by :field name; a
// column named ID is the key. Insert adds returning ID when there is one. Modify and delete go by
// :OLD_ of the key, the value as fetched; refresh uses its current value. Fields ID and NAME of
// ORDERS give update ORDERS set ID = :ID, NAME = :NAME where ID = :OLD_ID.
QString DataSet::DefaultStatement(StatementKind kind) {
  const QString table = UpdateTable();
  auto quote = [](const QString& id) { return QuoteIdent(id); };
  QStringList cols, params;
  Field* key = nullptr;
  for (auto& f : fields_) {
    if (f->sqlName_.isEmpty() || f->relation_.compare(table, Qt::CaseInsensitive) != 0) continue;
    // A field whose name cannot be a bare parameter name is left out of the statement.
    if (!fbi::IsPlainIdentifier(f->name_)) continue;
    cols << quote(f->sqlName_);
    params << ':' + f->name_;
    if (f->sqlName_.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) key = f.get();
  }
  if (cols.isEmpty()) throw DbError(QStringLiteral("No columns of %1 to update").arg(table));
  const QString t = quote(table);
  switch (kind) {
    case StatementKind::Insert: {
      QString sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(t, cols.join(", "), params.join(", "));
      if (key) sql += QStringLiteral(" returning ID");
      return sql;
    }
    case StatementKind::Modify: {
      if (!key) throw DbError(QStringLiteral("%1 has no ID to update by").arg(table));
      QStringList sets;
      for (qsizetype i = 0; i < cols.size(); ++i) sets << cols[i] + " = " + params[i];
      return QStringLiteral("update %1 set %2 where ID = :OLD_%3").arg(t, sets.join(", "), key->name_);
    }
    case StatementKind::Delete:
      if (!key) throw DbError(QStringLiteral("%1 has no ID to delete by").arg(table));
      return QStringLiteral("delete from %1 where ID = :OLD_%2").arg(t, key->name_);
    case StatementKind::Refresh:
      if (!key) throw DbError(QStringLiteral("%1 has no ID to refresh by").arg(table));
      return QStringLiteral("select * from %1 where ID = :%2").arg(t, key->name_);
  }
  return {};
}

// A non-blank statement set on the dataset wins; otherwise the generated one is used.
QString DataSet::StatementText(StatementKind kind) {
  const QString* given = nullptr;
  switch (kind) {
    case StatementKind::Insert: given = &insertSql_; break;
    case StatementKind::Modify: given = &modifySql_; break;
    case StatementKind::Delete: given = &deleteSql_; break;
    case StatementKind::Refresh: given = &refreshSql_; break;
  }
  if (!given->trimmed().isEmpty()) return *given;
  return DefaultStatement(kind);
}

// Values for the statement's parameters: a field's new value by its name,
// "OLD_" + field for the value as fetched, else a parameter of the select.
std::vector<QVariant> DataSet::RowParams(const QStringList& names, const std::vector<QVariant>& now,
                                         const std::vector<QVariant>& old) const {
  std::vector<QVariant> values;
  for (const QString& n : names) {
    auto fieldIndex = [&](const QString& name) -> int {
      for (auto& f : fields_)
        if (f->name_.compare(name, Qt::CaseInsensitive) == 0) return f->index_;
      return -1;
    };
    // A field name is tried before the OLD_ prefix, so a field really named OLD_X takes its new
    // value.
    int i = fieldIndex(n);
    if (i >= 0) {
      values.push_back(size_t(i) < now.size() ? now[size_t(i)] : QVariant());
      continue;
    }
    if (n.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive)) {
      i = fieldIndex(n.mid(4));
      if (i >= 0) {
        values.push_back(size_t(i) < old.size() ? old[size_t(i)] : QVariant());
        continue;
      }
    }
    values.push_back(ParamValue(n));
  }
  return values;
}


// Runs the refresh statement with parameters from that cached row, so plain and OLD_ names both
// give the cached values. Only the columns whose names match a field are overwritten. No row found
// returns false and leaves the cache as it was; any further rows are drained.
bool DataSet::ReReadRow(int row) {
  if (row < 0 || size_t(row) >= rows_.size()) return false;
  const Handles h = HandlesOf(tr_);
  fbi::Statement stmt(h.db, h.tr, StatementText(StatementKind::Refresh));
  auto& r = rows_[size_t(row)];
  stmt.SetParams(RowParams(stmt.ParamNames(), r, r));
  stmt.Execute();
  std::vector<QVariant> values;
  if (!stmt.Fetch(values)) return false;
  for (size_t i = 0; i < values.size(); ++i) {
    const auto& c = stmt.Columns()[i];
    if (Field* f = FindField(c.alias.isEmpty() ? c.sqlName : c.alias)) r[size_t(f->index_)] = values[i];
  }
  while (stmt.Fetch(values)) {
  }
  Q_EMIT RowChanged(row);
  return true;
}

// Runs write only if the stored row still holds the values read. The lock update matches the ID
// and every exactly comparable column, and the remaining columns are read back and compared after
// the lock. With no row check, a select that is not one table, or no ID field, write runs
// unchecked. On a mismatch nothing is written: the row is re-read, or dropped when gone and
// dropWhenGone, and RecordChangedError is thrown.
void DataSet::WriteCheckedRow(const std::vector<QVariant>& old, bool dropWhenGone,
                              const std::function<void()>& write) {
  QString table;
  try {
    table = checkRow_ ? UpdateTable() : QString();
  } catch (const DbError&) {
    table.clear();  // not a one-table select: nothing to compare against
  }
  Field* key = nullptr;
  QStringList exact, loose;
  std::vector<QVariant> exactValues, looseValues;
  if (!table.isEmpty()) {
    for (auto& f : fields_) {
      if (f->sqlName_.isEmpty() || f->relation_.compare(table, Qt::CaseInsensitive) != 0) continue;
      if (!fbi::IsPlainIdentifier(f->sqlName_)) continue;
      const QVariant v = size_t(f->index_) < old.size() ? old[size_t(f->index_)] : QVariant();
      if (f->sqlName_.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) {
        key = f.get();
      } else if (ComparedInStatement(f->kind_)) {
        exact << QuoteIdent(f->sqlName_);
        exactValues.push_back(v);
      } else {
        loose << QuoteIdent(f->sqlName_);
        looseValues.push_back(v);
      }
    }
  }
  if (!key) {
    write();
    return;
  }
  const QString t = QuoteIdent(table), id = QuoteIdent(key->sqlName_);
  const QVariant oldId = size_t(key->index_) < old.size() ? old[size_t(key->index_)] : QVariant();
  // Touching the row locks it for this transaction, so nobody changes it
  // between this check and the write; only a row that still holds every
  // value read is touched.
  QString lockSql = QStringLiteral("update %1 set %2 = %2 where %2 = ?").arg(t, id);
  // "is not distinct from" makes a null read equal a null stored, which = would not. For ORDERS
  // with ID 7 and NAME this gives: update ORDERS set ID = ID where ID = ? and NAME is not distinct
  // from ?.
  for (const QString& c : exact) lockSql += QStringLiteral(" and %1 is not distinct from ?").arg(c);
  std::vector<QVariant> lockParams{oldId};
  lockParams.insert(lockParams.end(), exactValues.begin(), exactValues.end());

  const Handles h = HandlesOf(tr_);
  // With columns compared after the lock, a mismatch must give the lock up
  // again without touching the transaction's other work.
  const bool savepoint = !loose.isEmpty();
  auto undoSavepoint = [&] {
    tr_->ExecuteImmediate(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kRowCheckSavepoint);
    tr_->ExecuteImmediate(QStringLiteral("RELEASE SAVEPOINT ") + kRowCheckSavepoint);
  };
  if (savepoint) tr_->ExecuteImmediate(QStringLiteral("SAVEPOINT ") + kRowCheckSavepoint);
  bool same = false;
  try {
    fbi::Statement lock(h.db, h.tr, lockSql);
    lock.SetParams(lockParams);
    lock.Execute();
    // A row changed or deleted elsewhere matches nothing, so zero rows affected means it is not as
    // read.
    same = lock.RowsAffected() > 0;
    if (same && savepoint) {
      fbi::Statement read(h.db, h.tr, QStringLiteral("select %1 from %2 where %3 = ?").arg(loose.join(", "), t, id));
      read.SetParams({oldId});
      read.Execute();
      std::vector<QVariant> now;
      // A missing row or a different column count also counts as changed.
      same = read.Fetch(now) && now.size() == looseValues.size();
      for (size_t i = 0; same && i < now.size(); ++i) same = SameStored(now[i], looseValues[i]);
      while (read.Fetch(now)) {
      }
    }
    if (same) write();
  } catch (...) {
    if (savepoint) {
      try {
        undoSavepoint();
      } catch (...) {
      }
    }
    throw;
  }
  // On success only the savepoint mark is released, keeping the lock and the write in the
  // transaction; on a mismatch the lock is undone.
  if (savepoint) {
    if (same) tr_->ExecuteImmediate(QStringLiteral("RELEASE SAVEPOINT ") + kRowCheckSavepoint);
    else undoSavepoint();
  }
  if (same) return;

  // Nothing was written. Show the row as it is now.
  if (!ReReadRow(cur_) && dropWhenGone && cur_ >= 0) {
    const int at = cur_;
    rows_.erase(rows_.begin() + at);
    Q_EMIT RowRemoved(at);
    const int n = int(rows_.size());
    SetCurrent(n == 0 ? -1 : std::min(at, n - 1), n == 0, n == 0);
  }
  throw RecordChangedError(
      QStringLiteral("The record was changed or deleted by another user since it was read. Nothing was saved."));
}

// BeforePost runs first and may throw to stop the post. Inserts are written unchecked; changes go
// through WriteCheckedRow against the row as cached. After success the buffer, with any returned
// values, replaces the cached row and AfterPost runs.
void DataSet::Post() {
  CheckActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  if (beforePost_) beforePost_(*this);
  const bool inserting = state_ == DataSetState::Insert;
  if (inserting && genApply_ == GeneratorApply::OnPost) ApplyGenerator();
  if (!inserting && editOrigin_.size() == editBuffer_.size()) {
    // The row was read again during this edit (another workstation changed
    // it): a value still as it was when the edit began was not the user's
    // change, so it takes what is stored now. Editors that write all their
    // controls at every OK then revert nothing of the other change.
    const auto& now = rows_[size_t(cur_)];
    for (size_t i = 0; i < editBuffer_.size() && i < now.size(); ++i)
      if (!SameStored(now[i], editOrigin_[i]) && SameStored(editBuffer_[i], editOrigin_[i])) editBuffer_[i] = now[i];
  }
  const Handles h = HandlesOf(tr_);
  const QString sql = StatementText(inserting ? StatementKind::Insert : StatementKind::Modify);
  // An insert has no old values, so every OLD_ parameter binds null.
  const std::vector<QVariant> old = inserting ? std::vector<QVariant>(fields_.size()) : rows_[size_t(cur_)];
  std::vector<QVariant> returned;
  std::vector<fbi::ColumnInfo> returnedColumns;
  auto write = [&] {
    fbi::Statement stmt(h.db, h.tr, sql);
    stmt.SetParams(RowParams(stmt.ParamNames(), editBuffer_, old));
    stmt.Execute();
    // Only a statement that is not a select but has output columns, such as an insert with
    // returning, gives back a row.
    if (!stmt.IsSelect() && !stmt.Columns().empty() && stmt.Fetch(returned)) returnedColumns = stmt.Columns();
  };
  if (inserting) {
    write();
  } else {
    try {
      WriteCheckedRow(old, false, write);
    } catch (const RecordChangedError&) {
      // The row was read again: what the user left as it was takes the
      // stored value, so applying the edit again reverts no other change.
      const auto& now = rows_[size_t(cur_)];
      for (size_t i = 0; i < editBuffer_.size() && i < old.size() && i < now.size(); ++i)
        if (SameStored(editBuffer_[i], old[i])) editBuffer_[i] = now[i];
      Q_EMIT RowChanged(cur_);
      throw;
    }
  }
  // Values the statement returns (the key a trigger filled) go into the row.
  for (size_t i = 0; i < returned.size() && i < returnedColumns.size(); ++i) {
    const QString& col = returnedColumns[i].alias.isEmpty() ? returnedColumns[i].sqlName : returnedColumns[i].alias;
    if (Field* f = FindField(col)) editBuffer_[size_t(f->index_)] = Normalize(*f, returned[i]);
  }
  // During insert cur_ is the new row's position, so this fills the placeholder row.
  rows_[size_t(cur_)] = editBuffer_;
  editBuffer_.clear();
  editOrigin_.clear();
  state_ = DataSetState::Browse;
  modified_ = false;
  insertRow_ = -1;
  Q_EMIT RowChanged(cur_);
  Q_EMIT StateChanged();
  if (afterPost_) afterPost_(*this);
}

// Deleting an unposted new row just cancels it, and a pending edit is dropped first. The delete
// runs checked; a row already gone is removed from the cache by the check, which then throws.
void DataSet::Delete() {
  CheckActive();
  if (state_ == DataSetState::Insert) {
    Cancel();
    return;
  }
  if (rows_.empty() || cur_ < 0) throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  if (state_ == DataSetState::Edit) {
    editBuffer_.clear();
    editOrigin_.clear();
    state_ = DataSetState::Browse;
    modified_ = false;
    Q_EMIT StateChanged();
  }
  const Handles h = HandlesOf(tr_);
  const std::vector<QVariant> row = rows_[size_t(cur_)];
  WriteCheckedRow(row, true, [&] {
    fbi::Statement stmt(h.db, h.tr, StatementText(StatementKind::Delete));
    stmt.SetParams(RowParams(stmt.ParamNames(), row, row));
    stmt.Execute();
  });
  // The cursor keeps its position, now the next row, or the last row when the last one was
  // deleted; CurrentRowChanged is emitted even when the index is unchanged.
  const int at = cur_;
  rows_.erase(rows_.begin() + at);
  Q_EMIT RowRemoved(at);
  const int n = int(rows_.size());
  cur_ = n == 0 ? -1 : std::min(at, n - 1);
  bof_ = n == 0;
  eof_ = n == 0;
  Q_EMIT CurrentRowChanged(cur_);
  if (afterDelete_) afterDelete_(*this);
  DoAfterScroll();
}

// Posts or cancels a pending edit first, then reloads only the current row.
void DataSet::Refresh() {
  CheckActive();
  CheckBrowseMode();
  if (cur_ < 0) return;
  ReReadRow(cur_);  // a row that is gone keeps what the cache had
}

// ---------------------------------------------------------------- query

void Query::ExecSQL() {
  // Runs the select text as a statement without fetching, binding parameters by name as Open does,
  // and keeps the affected row count; the cached rows are not touched.
  if (SelectSQL().trimmed().isEmpty()) throw DbError(QStringLiteral("Statement is empty"));
  const Handles h = HandlesOf(GetTransaction());
  fbi::Statement stmt(h.db, h.tr, SelectSQL());
  std::vector<QVariant> values;
  for (const QString& n : stmt.ParamNames()) values.push_back(ParamValue(n));
  stmt.SetParams(values);
  stmt.Execute();
  rowsAffected_ = stmt.RowsAffected();
}

}  // namespace platform
