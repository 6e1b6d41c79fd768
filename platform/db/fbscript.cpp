// Creating a database and running a schema script on it.
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <QUuid>

#include "platform/db/fbdb.h"
#include "platform/db/fbinternal.h"
#include "platform/text/textfile.h"

namespace platform {

namespace {
// Quotes are doubled inside, e.g. O'Brien becomes 'O''Brien'.
QString SqlLiteral(const QString& s) { return '\'' + QString(s).replace('\'', QStringLiteral("''")) + '\''; }
}  // namespace

void CreateDatabase(const QString& path, const DatabaseLogin& login, int pageSize, const QString& charset) {
  PrepareFirebirdClient();
  // The character set is inserted unquoted, so only a plain identifier is allowed. The page size
  // is limited to the three listed values.
  if (!fbi::IsPlainIdentifier(charset)) throw DbError(QStringLiteral("Invalid character set: %1").arg(charset));
  if (pageSize != 4096 && pageSize != 8192 && pageSize != 16384)
    throw DbError(QStringLiteral("Invalid page size: %1").arg(pageSize));
  // One multi-argument arg(): a "%1" in the path or the password stays text.
  const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE %4 DEFAULT CHARACTER SET %5")
                          .arg(SqlLiteral(path), SqlLiteral(login.user), SqlLiteral(login.password),
                               QString::number(pageSize), charset);
  const QByteArray text = sql.toUtf8();
  ISC_STATUS_ARRAY st;
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  // Null handles: CREATE DATABASE through execute_immediate fills db with an attachment, which is
  // detached next. The password is masked from any error text.
  if (isc_dsql_execute_immediate(st, &db, &tr, 0, text.constData(), SQL_DIALECT_V6, nullptr))
    throw fbi::WithoutSecret(fbi::MakeError(st), login.password);
  // The comma operator runs the detach first, then hands its status to Check.
  fbi::Check((isc_detach_database(st, &db), st));
}

// Splits the script at the current terminator while keeping quoted text whole and dropping
// comments. A "SET TERM" statement only changes the terminator and is not returned. For example,
// "SET TERM ^ ;" ends at ";" and makes "^" the terminator for what follows.
QStringList SplitScript(const QString& script) {
  QStringList out;
  QString term = QStringLiteral(";");
  QString cur;
  const qsizetype n = script.size();
  static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  auto finish = [&]() {
    const QString stmt = cur.trimmed();
    cur.clear();
    if (stmt.isEmpty()) return;
    const auto m = setTerm.match(stmt);
    if (m.hasMatch()) {
      term = m.captured(1);
      return;
    }
    out << stmt;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = script[i];
    // A doubled quote stays inside the string. An unclosed quote runs to the end of the script
    // (mid clamps at the end).
    if (c == u'\'' || c == u'"') {
      qsizetype j = i + 1;
      while (j < n) {
        if (script[j] == c) {
          if (j + 1 < n && script[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      cur += script.mid(i, j - i + 1);
      i = j;
      continue;
    }
    if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
      qsizetype e = script.indexOf(u'\n', i);
      if (e < 0) e = n;
      // After ++i the loop reaches the newline itself, which is kept in cur as whitespace.
      i = e - 1;  // comments are dropped
      continue;
    }
    if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
      qsizetype e = script.indexOf(QStringLiteral("*/"), i + 2);
      e = e < 0 ? n : e + 2;
      // The space keeps tokens on either side of the comment from joining. An unclosed comment
      // runs to the end.
      cur += u' ';
      i = e - 1;
      continue;
    }
    // The terminator match is case-sensitive and may be several characters long. i skips the rest
    // of it.
    if (script.mid(i, term.size()) == term) {
      finish();
      i += term.size() - 1;
      continue;
    }
    cur += c;
  }
  // Picks up a last statement that has no terminator.
  finish();
  return out;
}

void RunScript(Database& db, const QString& script) {
  Transaction tr(&db);
  tr.SetParams({QStringLiteral("concurrency"), QStringLiteral("wait")});
  for (const QString& stmt : SplitScript(script)) {
    if (stmt.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0 ||
        stmt.compare(QStringLiteral("COMMIT WORK"), Qt::CaseInsensitive) == 0) {
      tr.Commit();
      continue;
    }
    try {
      tr.ExecuteImmediate(stmt);
      // Metadata is usable by the next statement only once committed.
      tr.Commit();
    } catch (const DbError& e) {
      // Keeps the SQL and gds codes but appends the first 200 characters of the failing statement.
      throw DbError(e.Message() + QStringLiteral("\nStatement: ") + stmt.left(200), e.SqlCode(), e.GdsCode());
    }
  }
  tr.Commit();
}

void CreateDatabaseFromScript(const QString& path, const QString& scriptPath, const DatabaseLogin& login) {
  QString script;
  if (!ReadTextFile(scriptPath, script)) throw DbError(QStringLiteral("Cannot read %1").arg(scriptPath));
  if (QFileInfo::exists(path)) throw DbError(QStringLiteral("%1 already exists").arg(path));
  // Built beside the target under a private name, so a failure never leaves
  // a half-made database under the real name.
  const QFileInfo target(path);
  // A hidden name beside the target, e.g. /data/app.fdb becomes /data/.app.fdb.<12 hex
  // characters>.part.
  const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".") +
                       QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part");
  CreateDatabase(temp, login);
  try {
    Database db;
    db.SetDatabaseName(temp);
    db.SetLogin(login);
    db.Open();
    RunScript(db, script);
    // Closed before the rename, so the file is no longer attached when it is renamed.
    db.Close();
  } catch (...) {
    QFile::remove(temp);
    throw;
  }
  // QFile::rename does not overwrite, so a target that appeared meanwhile makes this fail, and the
  // temporary file is removed.
  if (!QFile::rename(temp, path)) {
    QFile::remove(temp);
    throw DbError(QStringLiteral("Cannot create %1").arg(path));
  }
}

}  // namespace platform
