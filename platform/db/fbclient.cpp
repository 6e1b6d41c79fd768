// Status vectors, prepared statements and blobs on the Firebird client API.
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/db/fbdb.h"
#include "platform/db/fbinternal.h"

namespace platform {

// True only for codes meaning the attachment itself is gone, not an error in one statement.
// MakeError stores this in DbError, and Database::Close and ConnectionLost act on it.
bool IsConnectionLostCode(long gdsCode) {
  switch (gdsCode) {
    case isc_network_error:       // "Unable to complete network request"
    case isc_net_read_err:        // reading from the connection failed
    case isc_net_write_err:       // writing to the connection failed
    case isc_lost_db_connection:  // "Connection lost to database"
    case isc_conn_lost:           // the connection was lost (pipe, socket)
    case isc_shutdown:            // the database was shut down
    case isc_att_shutdown:        // the attachment was ended (server stop, administrator)
      return true;
    default:
      return false;
  }
}

}  // namespace platform

namespace platform::fbi {

// A failure is a vector whose first slot is 1 and whose second slot, the error code, is not zero;
// Check and MakeError both rest on this test.
bool Failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

namespace {

// Walks the status vector's codes (not its texts, which are translated).
bool StatusSaysConnectionLost(const ISC_STATUS* status) {
  // Each entry is a kind followed by its argument. A C string carries a length and a pointer, so
  // it takes two slots; every other kind takes one. The guard stops the walk after the array's
  // length should isc_arg_end never come.
  const ISC_STATUS* p = status;
  for (int guard = 0; guard < ISC_STATUS_LENGTH && *p != isc_arg_end; ++guard) {
    const ISC_STATUS kind = *p++;
    if (kind == isc_arg_warning) break;  // what follows are warnings, not the error
    if (kind == isc_arg_gds) {
      if (IsConnectionLostCode(long(*p))) return true;
      ++p;
    } else if (kind == isc_arg_cstring) {
      p += 2;
    } else {
      ++p;
    }
  }
  return false;
}

}  // namespace

DbError MakeError(const ISC_STATUS* status) {
  QStringList parts;
  char buf[1024];
  // fb_interpret moves p through the vector and writes one message per call, returning 0 when none
  // is left. The lines are joined with newlines, and if there are none the message falls back to
  // the numeric code.
  const ISC_STATUS* p = status;
  while (fb_interpret(buf, sizeof buf, &p) > 0) parts << QString::fromUtf8(buf);
  const int sqlcode = int(isc_sqlcode(status));
  const long gds = long(status[1]);
  if (parts.isEmpty()) parts << QStringLiteral("Firebird error %1").arg(gds);
  return DbError(parts.join('\n'), sqlcode, gds, StatusSaysConnectionLost(status));
}

// The error is returned unchanged unless its text holds the secret. Otherwise every occurrence
// becomes *** while the codes and the connection-lost flag are kept. An empty secret is skipped,
// since it would match anywhere.
DbError WithoutSecret(const DbError& e, const QString& secret) {
  if (secret.isEmpty() || !e.Message().contains(secret)) return e;
  return DbError(QString(e.Message()).replace(secret, QStringLiteral("***")), e.SqlCode(), e.GdsCode(),
                 e.ConnectionLost());
}

// Callers write Check((call, st)), so the API call runs first and the status it filled is tested
// after it.
void Check(const ISC_STATUS* status) {
  if (Failed(status)) throw MakeError(status);
}

// Accepts a letter followed by up to 62 letters, digits, _ or $, so at most 63 characters. Names
// are checked with this before they are pasted unquoted into SQL text. GEN_ORDERS passes; 1X and
// a-b fail.
bool IsPlainIdentifier(const QString& name) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
  return re.match(name).hasMatch();
}

namespace {

// Every prepare, describe, execute and fetch here uses dialect 3.
constexpr short kDialect = SQL_DIALECT_V6;

int BytesPerChar(int charsetId) {
  // Only the low byte of the subtype is looked at.
  switch (charsetId & 0xFF) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    case 5: case 6: case 7: case 8: case 44: case 56: case 57: case 64: return 2;  // multi-byte Asian sets
    default: return 1;
  }
}

// The low bit of sqltype only marks a nullable column, so it is masked off before the switch.
// Integer types with a negative scale are fixed-point numbers, and a BLOB of subtype 1 is text.
FieldKind KindOf(const XSQLVAR& v) {
  switch (v.sqltype & ~1) {
    case SQL_SHORT: return v.sqlscale < 0 ? FieldKind::Numeric : FieldKind::SmallInt;
    case SQL_LONG: return v.sqlscale < 0 ? FieldKind::Numeric : FieldKind::Integer;
    case SQL_INT64: return v.sqlscale < 0 ? FieldKind::Numeric : FieldKind::BigInt;
    case SQL_FLOAT: return FieldKind::Float;
    case SQL_DOUBLE: case SQL_D_FLOAT: return FieldKind::Double;
    case SQL_TEXT: return FieldKind::Char;
    case SQL_VARYING: return FieldKind::VarChar;
    case SQL_BLOB: return v.sqlsubtype == 1 ? FieldKind::Text : FieldKind::Blob;
    case SQL_TYPE_DATE: return FieldKind::Date;
    case SQL_TYPE_TIME: return FieldKind::Time;
    case SQL_TIMESTAMP: return FieldKind::Timestamp;
    case SQL_BOOLEAN: return FieldKind::Boolean;
    default: return FieldKind::Unknown;
  }
}

double Pow10(int n) { return std::pow(10.0, n); }

// Bool counts as numeric here, so true bound to an integer column goes as 1.
bool IsNumericVariant(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
      return true;
    default:
      return false;
  }
}

// Floating types are left out, so a double bound to an integer column takes the rounding path in
// BindOne.
bool IsIntegralVariant(const QVariant& v) {
  return IsNumericVariant(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Text form of a value that is sent as SQL_TEXT. Doubles get 15 significant digits, booleans 1 or
// 0, and times keep their milliseconds.
QString VariantText(const QVariant& v) {
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
    return QString::number(v.toDouble(), 'g', 15);
  if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
  if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
  return v.toString();
}

// Turns a statement text into "?" positions; see ConvertNamedParams.
}  // namespace

// Sizes the zeroed raw buffer for n XSQLVAR entries and records that capacity in sqln. An n below
// 1 becomes 1, so the header always has room for one entry.
void Statement::Sqlda::Allocate(int n) {
  if (n < 1) n = 1;
  mem.assign(XSQLDA_LENGTH(n), 0);
  da()->version = SQLDA_VERSION1;
  da()->sqln = short(n);
}

// Gives each described column its own data buffer and null indicator, owned by this Sqlda. The
// vectors are sized only here, so the pointers stored in sqldata and sqlind stay valid until the
// next Buffers call. VARYING gets 2 more bytes for its length prefix, and every buffer has at
// least 8 bytes plus 8 spare. A VARCHAR with sqllen 40 gets 42, then 50 bytes.
void Statement::Sqlda::Buffers() {
  XSQLDA* d = da();
  data.assign(size_t(d->sqld), {});
  ind.assign(size_t(d->sqld), 0);
  for (int i = 0; i < d->sqld; ++i) {
    XSQLVAR& v = d->sqlvar[i];
    int len = v.sqllen;
    if ((v.sqltype & ~1) == SQL_VARYING) len += 2;
    data[size_t(i)].assign(size_t(std::max(len, 8)) + 8, 0);
    v.sqldata = data[size_t(i)].data();
    v.sqlind = &ind[size_t(i)];
  }
}

// Named :params are first turned into ? and their names kept in order. The statement is prepared
// with a one-slot output descriptor; the prepare reports the real column count in sqld. Only when
// that count exceeds the slots is the descriptor enlarged and described again. Input parameters
// are described the same way.
Statement::Statement(isc_db_handle* db, isc_tr_handle* tr, const QString& sql) : db_(db), tr_(tr) {
  ISC_STATUS_ARRAY st;
  const QByteArray text = ConvertNamedParams(sql, &paramNames_).toUtf8();
  Check((isc_dsql_allocate_statement(st, db_, &stmt_), st));
  out_.Allocate(1);
  // A failed prepare drops the handle here, because the destructor never runs for a constructor
  // that throws.
  if (isc_dsql_prepare(st, tr_, &stmt_, 0, text.constData(), kDialect, out_.da())) {
    DbError e = MakeError(st);
    isc_dsql_free_statement(st, &stmt_, DSQL_drop);
    throw e;
  }
  // Every later failure also drops the statement handle before rethrowing, for the same reason.
  try {
    if (out_.da()->sqld > out_.da()->sqln) {
      const int n = out_.da()->sqld;
      out_.Allocate(n);
      Check((isc_dsql_describe(st, &stmt_, kDialect, out_.da()), st));
    }
    out_.Buffers();
    in_.Allocate(1);
    Check((isc_dsql_describe_bind(st, &stmt_, kDialect, in_.da()), st));
    if (in_.da()->sqld > in_.da()->sqln) {
      const int n = in_.da()->sqld;
      in_.Allocate(n);
      Check((isc_dsql_describe_bind(st, &stmt_, kDialect, in_.da()), st));
    }
    in_.Buffers();
    // A copy of each input description as prepared. SetParams restores the types from it because
    // BindOne rewrites them.
    for (int i = 0; i < in_.da()->sqld; ++i) inDescribed_.push_back(in_.da()->sqlvar[i]);

    // The reply is the item tag, a two-byte little-endian length, then the value of that length,
    // each read with isc_vax_integer.
    char item = isc_info_sql_stmt_type;
    char res[16] = {};
    Check((isc_dsql_sql_info(st, &stmt_, 1, &item, sizeof res, res), st));
    if (res[0] == isc_info_sql_stmt_type) {
      const int len = int(isc_vax_integer(res + 1, 2));
      type_ = int(isc_vax_integer(res + 3, short(len)));
    }

    XSQLDA* o = out_.da();
    for (int i = 0; i < o->sqld; ++i) {
      const XSQLVAR& v = o->sqlvar[i];
      ColumnInfo c;
      c.alias = QString::fromUtf8(v.aliasname, v.aliasname_length);
      c.relation = QString::fromUtf8(v.relname, v.relname_length);
      c.sqlName = QString::fromUtf8(v.sqlname, v.sqlname_length);
      c.kind = KindOf(v);
      // Firebird gives a negative scale for decimals; it is kept here as a positive count of
      // places, so NUMERIC(9,2) has sqlscale -2 and scale 2.
      c.scale = -v.sqlscale;
      c.subType = v.sqlsubtype;
      // A clear low bit in sqltype means the column does not accept null.
      c.required = (v.sqltype & 1) == 0;
      // sqllen counts bytes; dividing by the set's bytes per character gives characters. A
      // VARCHAR(10) in UTF8 has sqllen 40 and size 10.
      if (c.kind == FieldKind::Char || c.kind == FieldKind::VarChar)
        c.size = v.sqllen / BytesPerChar(v.sqlsubtype);
      else
        c.size = v.sqllen;
      columns_.push_back(c);
    }
  } catch (...) {
    isc_dsql_free_statement(st, &stmt_, DSQL_drop);
    throw;
  }
}

// Drops the server statement if one was allocated, ignoring any error.
Statement::~Statement() {
  ISC_STATUS_ARRAY st;
  if (stmt_) isc_dsql_free_statement(st, &stmt_, DSQL_drop);
}

// Binds one input value by rewriting the XSQLVAR to the type actually sent and pointing sqldata at
// buf. The caller owns buf and reuses it; it is only ever grown. Strings bound to numeric, boolean
// or date columns, and unknown kinds, go as text for the server to convert. Every bound type
// carries the nullable bit so sqlind is honoured.
void Statement::BindOne(XSQLVAR& var, const QVariant& v, std::vector<char>& buf, short& ind) {
  const int base = var.sqltype & ~1;
  auto useBuffer = [&](size_t n) {
    if (buf.size() < n) buf.assign(n, 0);
    var.sqldata = buf.data();
    var.sqlind = &ind;
  };
  if (!v.isValid() || v.isNull()) {
    // Null keeps the described type; the buffer only has to exist.
    int len = var.sqllen + 2;
    // The +2 leaves room for a VARYING prefix; with the indicator at -1 the content is not read.
    useBuffer(size_t(std::max(len, 16)));
    var.sqltype = short(base | 1);
    ind = -1;
    return;
  }
  ind = 0;
  // Sends the bytes as fixed-length text of their own length, so the column's declared size does
  // not matter. More than 32767 bytes throws, since sqllen is a short.
  auto asText = [&](const QByteArray& bytes) {
    useBuffer(size_t(bytes.size()) + 1);
    if (!bytes.isEmpty()) std::memcpy(buf.data(), bytes.constData(), size_t(bytes.size()));
    var.sqltype = SQL_TEXT | 1;
    var.sqllen = short(std::min<qsizetype>(bytes.size(), 32767));
    if (bytes.size() > 32767) throw DbError(QStringLiteral("Text parameter too long"));
  };
  const bool isString = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ||
                        v.typeId() == QMetaType::QChar;
  switch (base) {
    case SQL_BLOB: {
      // A BLOB parameter is written as a new BLOB first and only its id is bound. Byte arrays go
      // as they are; everything else goes as UTF-8 text.
      const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : VariantText(v).toUtf8();
      useBuffer(sizeof(ISC_QUAD));
      ISC_QUAD id = WriteBlob(db_, tr_, bytes);
      std::memcpy(buf.data(), &id, sizeof id);
      var.sqltype = SQL_BLOB | 1;
      var.sqllen = sizeof(ISC_QUAD);
      return;
    }
    case SQL_TEXT:
    case SQL_VARYING:
      // Only an OCTETS column, with low subtype byte 1, receives a byte array raw; every other
      // value becomes UTF-8 text.
      if (v.typeId() == QMetaType::QByteArray && (var.sqlsubtype & 0xFF) == 1)
        asText(v.toByteArray());  // OCTETS: raw bytes
      else
        asText(VariantText(v).toUtf8());
      return;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
      if (isString || !IsNumericVariant(v)) return asText(VariantText(v).toUtf8());
      qint64 scaled;
      // Every integer kind is sent as INT64 at the column's scale. 19.99 for NUMERIC(9,2) becomes
      // llround(1998.99...) = 1999, and an integer 7 becomes 700.
      if (var.sqlscale < 0) {
        const double d = IsIntegralVariant(v) ? double(v.toLongLong()) : v.toDouble();
        scaled = qint64(std::llround(d * Pow10(-var.sqlscale)));
      } else if (IsIntegralVariant(v)) {
        scaled = v.toLongLong();
      } else {
        // A double for a column without scale is rounded half away from zero, so 2.5 gives 3.
        scaled = qint64(std::llround(v.toDouble()));
      }
      useBuffer(8);
      std::memcpy(buf.data(), &scaled, 8);
      var.sqltype = SQL_INT64 | 1;
      var.sqllen = 8;
      return;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      if (isString || !IsNumericVariant(v)) return asText(VariantText(v).toUtf8());
      const double d = v.toDouble();
      useBuffer(8);
      std::memcpy(buf.data(), &d, 8);
      // Float, double and D_FLOAT columns all receive an 8-byte double with scale 0.
      var.sqltype = SQL_DOUBLE | 1;
      var.sqllen = 8;
      var.sqlscale = 0;
      return;
    }
    case SQL_BOOLEAN: {
      if (isString) return asText(VariantText(v).toUtf8());
      useBuffer(1);
      // Goes by QVariant::toBool, so 0 is false and any other number is true.
      buf[0] = v.toBool() ? 1 : 0;
      var.sqltype = SQL_BOOLEAN | 1;
      var.sqllen = 1;
      return;
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP: {
      QDateTime dt;
      // A date gets midnight and a time gets 1 January 1900, so both travel as a TIMESTAMP; any
      // other variant goes as text.
      if (v.typeId() == QMetaType::QDateTime) dt = v.toDateTime();
      else if (v.typeId() == QMetaType::QDate) dt = QDateTime(v.toDate(), QTime(0, 0));
      else if (v.typeId() == QMetaType::QTime) dt = QDateTime(QDate(1900, 1, 1), v.toTime());
      else return asText(VariantText(v).toUtf8());
      struct tm t = {};
      t.tm_year = dt.date().year() - 1900;
      t.tm_mon = dt.date().month() - 1;
      t.tm_mday = dt.date().day();
      t.tm_hour = dt.time().hour();
      t.tm_min = dt.time().minute();
      t.tm_sec = dt.time().second();
      ISC_TIMESTAMP ts;
      isc_encode_timestamp(&t, &ts);
      // isc_encode_timestamp fills whole seconds only, and the time part counts tenths of a
      // millisecond. Milliseconds are therefore added times 10, so 250 ms adds 2500.
      ts.timestamp_time += ISC_TIME(dt.time().msec() * 10);
      useBuffer(sizeof ts);
      std::memcpy(buf.data(), &ts, sizeof ts);
      var.sqltype = SQL_TIMESTAMP | 1;
      var.sqllen = sizeof ts;
      return;
    }
    default:
      return asText(VariantText(v).toUtf8());
  }
}

// Binds values in the order of the ? positions. Positions past the end of the vector bind null,
// and extra values are ignored.
void Statement::SetParams(const std::vector<QVariant>& values) {
  XSQLDA* d = in_.da();
  for (int i = 0; i < d->sqld; ++i) {
    // A previous binding may have changed the type to what it sent.
    XSQLVAR& var = d->sqlvar[i];
    const XSQLVAR& orig = inDescribed_[size_t(i)];
    var.sqltype = orig.sqltype;
    var.sqllen = orig.sqllen;
    var.sqlscale = orig.sqlscale;
    var.sqlsubtype = orig.sqlsubtype;
    const QVariant v = size_t(i) < values.size() ? values[size_t(i)] : QVariant();
    BindOne(d->sqlvar[i], v, in_.data[size_t(i)], in_.ind[size_t(i)]);
  }
}

// A cursor still open from an earlier run is closed first so the statement can run again. A select
// opens a cursor for Fetch. A statement with output columns but no cursor gets its single row from
// execute2 straight into the output buffers, and Fetch hands that row out once.
void Statement::Execute() {
  ISC_STATUS_ARRAY st;
  if (cursorOpen_) {
    isc_dsql_free_statement(st, &stmt_, DSQL_close);
    cursorOpen_ = false;
  }
  // No input descriptor is passed when the statement has no parameters.
  XSQLDA* in = in_.da()->sqld > 0 ? in_.da() : nullptr;
  singletonPending_ = false;
  if (IsSelect()) {
    Check((isc_dsql_execute(st, tr_, &stmt_, kDialect, in), st));
    cursorOpen_ = true;
  } else if (out_.da()->sqld > 0) {
    Check((isc_dsql_execute2(st, tr_, &stmt_, kDialect, in, out_.da()), st));
    singletonPending_ = true;
  } else {
    Check((isc_dsql_execute(st, tr_, &stmt_, kDialect, in), st));
  }
}

// Returns false with values untouched when there is no row. The pending singleton row is already
// in the buffers, so it is read without a fetch call. A fetch result of 100 ends the rows and
// closes the cursor, so later calls also give false until Execute runs again.
bool Statement::Fetch(std::vector<QVariant>& values) {
  XSQLDA* o = out_.da();
  if (singletonPending_) {
    singletonPending_ = false;
  } else {
    if (!cursorOpen_) return false;
    ISC_STATUS_ARRAY st;
    const ISC_STATUS rc = isc_dsql_fetch(st, &stmt_, kDialect, o);
    if (rc == 100) {
      isc_dsql_free_statement(st, &stmt_, DSQL_close);
      cursorOpen_ = false;
      return false;
    }
    Check(st);
  }
  values.resize(size_t(o->sqld));
  for (int i = 0; i < o->sqld; ++i) values[size_t(i)] = ReadOne(o->sqlvar[i]);
  return true;
}

// A nullable column whose indicator is negative gives an invalid QVariant, which the callers treat
// as null.
QVariant Statement::ReadOne(XSQLVAR& v) {
  if ((v.sqltype & 1) && *v.sqlind < 0) return {};
  const char* p = v.sqldata;
  const int scale = -v.sqlscale;
  // A column with a scale comes back as a double, so NUMERIC(9,2) raw 1999 gives 19.99; otherwise
  // the raw integer is returned.
  auto scaledValue = [&](qint64 raw) -> QVariant {
    if (scale > 0) return QVariant(double(raw) / Pow10(scale));
    return raw;
  };
  switch (v.sqltype & ~1) {
    case SQL_TEXT: {
      QByteArray b(p, v.sqllen);
      if ((v.sqlsubtype & 0xFF) == 1) return b;  // OCTETS
      // Fixed-length text comes padded with blanks; the padding is not data.
      qsizetype n = b.size();
      while (n > 0 && b[n - 1] == ' ') --n;
      b.truncate(n);
      return QString::fromUtf8(b);
    }
    case SQL_VARYING: {
      // The first two bytes hold the length actually used, and the rest of the buffer is ignored.
      // OCTETS come back as bytes; other text is decoded as UTF-8 and is not trimmed.
      short len;
      std::memcpy(&len, p, 2);
      QByteArray b(p + 2, len);
      if ((v.sqlsubtype & 0xFF) == 1) return b;
      return QString::fromUtf8(b);
    }
    case SQL_SHORT: {
      short s;
      std::memcpy(&s, p, 2);
      // SMALLINT and INTEGER without a scale stay int, while BIGINT without a scale stays a
      // qint64.
      return scale > 0 ? scaledValue(s) : QVariant(int(s));
    }
    case SQL_LONG: {
      qint32 l;
      std::memcpy(&l, p, 4);
      return scale > 0 ? scaledValue(l) : QVariant(int(l));
    }
    case SQL_INT64: {
      qint64 l;
      std::memcpy(&l, p, 8);
      return scaledValue(l);
    }
    case SQL_FLOAT: {
      float f;
      std::memcpy(&f, p, 4);
      return double(f);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      double d;
      std::memcpy(&d, p, 8);
      return d;
    }
    case SQL_BOOLEAN:
      return bool(*p != 0);
    case SQL_TYPE_DATE: {
      ISC_DATE d;
      std::memcpy(&d, p, sizeof d);
      struct tm t = {};
      isc_decode_sql_date(&d, &t);
      return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }
    case SQL_TYPE_TIME: {
      ISC_TIME tt;
      std::memcpy(&tt, p, sizeof tt);
      struct tm t = {};
      isc_decode_sql_time(&tt, &t);
      // The time counts tenths of a millisecond. The remainder by 10000 is the fraction of a
      // second, divided by 10 to get milliseconds, so 2500 gives 250 ms.
      return QTime(t.tm_hour, t.tm_min, t.tm_sec, int((tt % 10000) / 10));
    }
    case SQL_TIMESTAMP: {
      ISC_TIMESTAMP ts;
      std::memcpy(&ts, p, sizeof ts);
      struct tm t = {};
      isc_decode_timestamp(&ts, &t);
      return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                       QTime(t.tm_hour, t.tm_min, t.tm_sec, int((ts.timestamp_time % 10000) / 10)));
    }
    case SQL_BLOB: {
      ISC_QUAD id;
      std::memcpy(&id, p, sizeof id);
      // The column holds only the BLOB id; the content is read on the same connection and
      // transaction, and subtype 1 is decoded as UTF-8 text.
      QByteArray bytes = ReadBlob(db_, tr_, id);
      if (v.sqlsubtype == 1) return QString::fromUtf8(bytes);
      return bytes;
    }
    default:
      return {};
  }
}

// The reply is the isc_info_sql_records tag and a two-byte length, then items of code, two-byte
// length and count, up to isc_info_end. Insert, update and delete counts are summed; selected rows
// are not. Any failure gives 0.
int Statement::RowsAffected() {
  ISC_STATUS_ARRAY st;
  char item = isc_info_sql_records;
  char res[64] = {};
  if (isc_dsql_sql_info(st, &stmt_, 1, &item, sizeof res, res)) return 0;
  if (res[0] != isc_info_sql_records) return 0;
  int total = 0;
  const char* p = res + 3;
  // An item is read only while a code byte, a two-byte length and a four-byte count still fit
  // before the end of the reply.
  while (*p != isc_info_end && p < res + sizeof res - 7) {
    const char code = *p++;
    const short len = short(isc_vax_integer(p, 2));
    p += 2;
    const int count = int(isc_vax_integer(p, len));
    p += len;
    if (code == isc_info_req_insert_count || code == isc_info_req_update_count || code == isc_info_req_delete_count)
      total += count;
  }
  return total;
}

// Reads the BLOB into one array, up to 32 KB a call. A return of 0, or isc_segment when the buffer
// took only part of a segment, means data arrived, and isc_segstr_eof ends the loop. On any other
// error the DbError is built before the close reuses the status array, and it is thrown after the
// close.
QByteArray ReadBlob(isc_db_handle* db, isc_tr_handle* tr, ISC_QUAD id) {
  ISC_STATUS_ARRAY st;
  isc_blob_handle bh = 0;
  Check((isc_open_blob2(st, db, tr, &bh, &id, 0, nullptr), st));
  QByteArray out;
  char buf[32768];
  for (;;) {
    unsigned short got = 0;
    const ISC_STATUS rc = isc_get_segment(st, &bh, &got, sizeof buf, buf);
    if (rc == 0 || st[1] == isc_segment) {
      out.append(buf, got);
      continue;
    }
    if (st[1] == isc_segstr_eof) break;
    DbError e = MakeError(st);
    isc_close_blob(st, &bh);
    throw e;
  }
  Check((isc_close_blob(st, &bh), st));
  return out;
}

// Creates a BLOB in the transaction and writes it in pieces of at most 32768 bytes, then returns
// the id to bind. An empty array writes no segment and gives an empty BLOB. A failed write cancels
// the BLOB before the error is thrown.
ISC_QUAD WriteBlob(isc_db_handle* db, isc_tr_handle* tr, const QByteArray& bytes) {
  ISC_STATUS_ARRAY st;
  isc_blob_handle bh = 0;
  ISC_QUAD id = {};
  Check((isc_create_blob2(st, db, tr, &bh, &id, 0, nullptr), st));
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    const unsigned short n = static_cast<unsigned short>(std::min<qsizetype>(bytes.size() - pos, 32768));
    if (isc_put_segment(st, &bh, n, bytes.constData() + pos)) {
      DbError e = MakeError(st);
      isc_cancel_blob(st, &bh);
      throw e;
    }
    pos += n;
  }
  Check((isc_close_blob(st, &bh), st));
  return id;
}

}  // namespace platform::fbi
