// Temporary stand-in bodies; the real layer follows.
#include "platform/fbdb.h"

namespace platform {

namespace {
// Reports an operation that cannot give a result by throwing DbError with a fixed message. Because
// it never returns, functions with a return type, such as GenId and FieldByName, need no return
// after calling it.
[[noreturn]] void NotYet() { throw DbError(QStringLiteral("database layer not available yet")); }
}  // namespace

DatabaseLogin ReadDatabaseLogin(const QString&) { return {}; }
void PrepareFirebirdClient() {}

Database::Database() = default;
Database::~Database() = default;
// Open throws every time, so Connected keeps answering false.
void Database::Open() { NotYet(); }
void Database::Close() {}
bool Database::Connected() const { return false; }
// Gives the address of the stored handle field, so a caller can read or set it in place; the
// pointer is valid only while this Database lives.
unsigned int* Database::Handle() { return &handle_; }

// A new transaction carries the read_committed, rec_version and nowait parameters; SetParams
// replaces this whole list rather than adding to it.
Transaction::Transaction(Database* db) : db_(db), params_{"read_committed", "rec_version", "nowait"} {}
Transaction::~Transaction() = default;
void Transaction::SetDatabase(Database* db) { db_ = db; }
void Transaction::SetParams(const QStringList& p) { params_ = p; }
void Transaction::StartTransaction() { NotYet(); }
bool Transaction::InTransaction() const { return false; }
void Transaction::Commit() { NotYet(); }
void Transaction::Rollback() { NotYet(); }
void Transaction::CommitRetaining() { NotYet(); }
void Transaction::RollbackRetaining() { NotYet(); }
void Transaction::ExecuteImmediate(const QString&) { NotYet(); }
// Throws before any value is produced, so no identifier comes back from here.
qint64 Transaction::GenId(const QString&, int) { NotYet(); }
unsigned int* Transaction::Handle() { return &handle_; }
void Transaction::CloseDataSets() {}
void Transaction::Detach() {}

bool Field::IsNull() const { return true; }
QVariant Field::Value() const { return {}; }
int Field::AsInteger() const { return 0; }
qint64 Field::AsLargeInt() const { return 0; }
double Field::AsFloat() const { return 0; }
QString Field::AsString() const { return {}; }
QByteArray Field::AsBytes() const { return {}; }
bool Field::AsBoolean() const { return false; }
void Field::SetValue(const QVariant&) { NotYet(); }

DataSet::DataSet(Transaction* tr, QObject* parent) : QObject(parent), tr_(tr) {}
DataSet::~DataSet() = default;
void DataSet::SetTransaction(Transaction* tr) { tr_ = tr; }
// A data set without a transaction has no database: the null check returns nullptr instead of
// dereferencing tr_.
Database* DataSet::GetDatabase() const { return tr_ ? tr_->GetDatabase() : nullptr; }
void DataSet::SetSelectSQL(const QString& sql) { selectSql_ = sql; }
// Stores the generator name, target field, apply mode and increment together. ClearGenerator
// empties only the name and field and leaves the mode and increment as they were.
void DataSet::SetGenerator(const QString& g, const QString& f, GeneratorApply a, int i) {
  genName_ = g; genField_ = f; genApply_ = a; genIncrement_ = i;
}
void DataSet::ClearGenerator() { genName_.clear(); genField_.clear(); }
// Finds a parameter by name without regard to case and appends a new one when none matches, so
// asking for "ID" after "id" returns the same object. Returned references stay valid as params_
// grows, because each Param sits in its own unique_ptr allocation.
Param& DataSet::ParamByName(const QString& name) {
  for (auto& p : params_) if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return *p;
  params_.push_back(std::make_unique<Param>(name));
  return *params_.back();
}
// Names come back in the order they were first requested through ParamByName.
QStringList DataSet::ParamNames() const { QStringList r; for (auto& p : params_) r << p->Name(); return r; }
void DataSet::Open() { NotYet(); }
void DataSet::Close() {}
void DataSet::First() {}
void DataSet::Last() {}
void DataSet::Next() {}
void DataSet::Prior() {}
int DataSet::MoveBy(int) { return 0; }
int DataSet::RecordCount() const { return 0; }
bool DataSet::Locate(const QString&, const QVariant&) { return false; }
bool DataSet::Locate(const QStringList&, const QVariantList&) { return false; }
void DataSet::Append() { NotYet(); }
void DataSet::Insert() { NotYet(); }
void DataSet::Edit() { NotYet(); }
void DataSet::Post() { NotYet(); }
void DataSet::Cancel() {}
void DataSet::Delete() { NotYet(); }
void DataSet::Refresh() { NotYet(); }
void DataSet::CheckBrowseMode() {}
// FindField yields no field for any name here, so FieldByName always throws DbError instead of
// returning a reference.
Field& DataSet::FieldByName(const QString& name) { if (auto* f = FindField(name)) return *f; NotYet(); }
Field* DataSet::FindField(const QString&) { return nullptr; }
QStringList DataSet::FieldNames() const { return {}; }
QVariant DataSet::CellValue(int, int) const { return {}; }
void DataSet::MoveToRow(int) {}

void Query::ExecSQL() { NotYet(); }

QString ConvertNamedParams(const QString& sql, QStringList*) { return sql; }
void CreateDatabase(const QString&, const DatabaseLogin&, int, const QString&) { NotYet(); }
QStringList SplitScript(const QString&) { return {}; }
void RunScript(Database&, const QString&) { NotYet(); }
void CreateDatabaseFromScript(const QString&, const QString&, const DatabaseLogin&) { NotYet(); }

}  // namespace platform
