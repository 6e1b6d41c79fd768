// Backup and restore through the services manager (embedded or server).
#include "platform/db/fbservices.h"

#include <QFile>
#include <memory>

#include "platform/db/fbinternal.h"

namespace platform {

namespace {

// "host:path" (not a drive letter) names a server; its services manager is
// "host:service_mgr" and the path is given to it without the host.
void SplitServer(const QString& name, QString* host, QString* path) {
  if (IsServerDatabaseName(name)) {
    const qsizetype colon = name.indexOf(u':', name.startsWith(u'[') ? name.indexOf(u']') : 0);
    *host = name.left(colon);
    *path = name.mid(colon + 1);
  } else {
    host->clear();
    *path = name;
  }
}

void AddShort(QByteArray& spb, char tag, const QByteArray& value) {
  if (value.size() > 65535) throw DbError(QStringLiteral("Service parameter too long"));
  spb.append(tag);
  spb.append(char(value.size() & 0xFF));
  spb.append(char((value.size() >> 8) & 0xFF));
  spb.append(value);
}

void AddInt(QByteArray& spb, char tag, quint32 v) {
  spb.append(tag);
  for (int i = 0; i < 4; ++i) spb.append(char((v >> (8 * i)) & 0xFF));
}

class Service {
 public:
  Service(const QString& host, const DatabaseLogin& login) {
    PrepareFirebirdClient();
    QByteArray spb;
    spb.append(char(isc_spb_version));
    spb.append(char(isc_spb_current_version));
    auto add = [&](char tag, const QByteArray& v) {
      if (v.size() > 255) throw DbError(QStringLiteral("Service parameter too long"));
      spb.append(tag);
      spb.append(char(v.size()));
      spb.append(v);
    };
    add(char(isc_spb_user_name), login.user.toUtf8());
    add(char(isc_spb_password), login.password.toUtf8());
    const QByteArray name = (host.isEmpty() ? QString() : host + u':').toUtf8() + "service_mgr";
    ISC_STATUS_ARRAY st;
    const ISC_STATUS failed =
        isc_service_attach(st, 0, name.constData(), &handle_, static_cast<unsigned short>(spb.size()), spb.constData());
    fbi::AfterAttach();
    if (failed) throw fbi::WithoutSecret(fbi::MakeError(st), login.password);
  }
  ~Service() {
    ISC_STATUS_ARRAY st;
    if (handle_) isc_service_detach(st, &handle_);
  }
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  void Start(const QByteArray& request) {
    ISC_STATUS_ARRAY st;
    if (isc_service_start(st, &handle_, nullptr, static_cast<unsigned short>(request.size()), request.constData()))
      throw fbi::MakeError(st);
  }

  // Reads the output line by line until the service has finished; an error
  // of the service arrives in the status of the query that meets it.
  void ReadOutput(const ServiceOutput& output) {
    char item = isc_info_svc_line;
    std::vector<char> buf(32768);
    for (;;) {
      ISC_STATUS_ARRAY st;
      if (isc_service_query(st, &handle_, nullptr, 0, nullptr, 1, &item, static_cast<unsigned short>(buf.size()),
                            buf.data()))
        throw fbi::MakeError(st);
      const char* p = buf.data();
      if (*p != isc_info_svc_line) throw DbError(QStringLiteral("Unexpected answer of the services manager"));
      ++p;
      const int len = int(isc_vax_integer(p, 2));
      p += 2;
      if (len == 0) {
        if (p[0] == isc_info_data_not_ready) continue;
        return;
      }
      if (output) output(QString::fromUtf8(p, len));
    }
  }

 private:
  isc_svc_handle handle_ = 0;
};

// A database name as the services manager needs it: server and path.
struct ServerPath {
  QString host, path;
};

ServerPath SplitDatabaseName(const QString& database) {
  ServerPath p;
  SplitServer(database, &p.host, &p.path);
  return p;
}

// A service at work on one database and, for a local file, the lock-folder
// claim held while it works on it. Members in this order: the claim is
// taken before the attachment (a refused claim attaches nothing) and given
// up after the detachment.
struct DatabaseService {
  DatabaseService(const QString& database, const DatabaseLogin& login)
      : name(SplitDatabaseName(database)),
        claim(name.host.isEmpty() ? std::make_unique<fbi::LockFolderClaim>(name.path) : nullptr),
        service(name.host, login) {}
  ServerPath name;
  std::unique_ptr<fbi::LockFolderClaim> claim;
  Service service;
};

// A properties request naming a database file.
QByteArray PropertiesRequest(const QString& path) {
  QByteArray req;
  req.append(char(isc_action_svc_properties));
  AddShort(req, char(isc_spb_dbname), QFile::encodeName(path));
  return req;
}

}  // namespace

void ShutdownDatabase(const QString& database, const DatabaseLogin& login) {
  DatabaseService db(database, login);
  QByteArray req = PropertiesRequest(db.name.path);
  req.append(char(isc_spb_prp_shutdown_mode));
  req.append(char(isc_spb_prp_sm_full));
  // No waiting: with any attachment left the shutdown fails at once.
  AddInt(req, char(isc_spb_prp_attachments_shutdown), 0);
  db.service.Start(req);
  db.service.ReadOutput({});
}

void DropDatabase(const QString& database, const DatabaseLogin& login) {
  Database db;
  db.SetDatabaseName(database);
  db.SetLogin(login);
  db.Open();
  ISC_STATUS_ARRAY st;
  isc_db_handle h = *db.Handle();
  if (isc_drop_database(st, &h)) throw fbi::MakeError(st);
  // The handle is gone with the database; the object has nothing left to detach.
  *db.Handle() = 0;
}

void BringDatabaseOnline(const QString& database, const DatabaseLogin& login) {
  DatabaseService db(database, login);
  QByteArray req = PropertiesRequest(db.name.path);
  req.append(char(isc_spb_prp_online_mode));
  req.append(char(isc_spb_prp_sm_normal));
  db.service.Start(req);
  db.service.ReadOutput({});
}

void BackupDatabase(const QString& database, const QString& backupFile, const DatabaseLogin& login,
                    const ServiceOutput& output) {
  DatabaseService db(database, login);
  QByteArray req;
  req.append(char(isc_action_svc_backup));
  AddShort(req, char(isc_spb_dbname), QFile::encodeName(db.name.path));
  AddShort(req, char(isc_spb_bkp_file), QFile::encodeName(backupFile));
  if (output) req.append(char(isc_spb_verbose));
  db.service.Start(req);
  db.service.ReadOutput(output);
}

void RestoreDatabase(const QString& backupFile, const QString& database, const DatabaseLogin& login, bool replace,
                     const ServiceOutput& output, int pageSize) {
  DatabaseService db(database, login);
  QByteArray req;
  req.append(char(isc_action_svc_restore));
  AddShort(req, char(isc_spb_bkp_file), QFile::encodeName(backupFile));
  AddShort(req, char(isc_spb_dbname), QFile::encodeName(db.name.path));
  AddInt(req, char(isc_spb_options), replace ? isc_spb_res_replace : isc_spb_res_create);
  if (pageSize > 0) AddInt(req, char(isc_spb_res_page_size), quint32(pageSize));
  if (output) req.append(char(isc_spb_verbose));
  db.service.Start(req);
  db.service.ReadOutput(output);
}

}  // namespace platform
