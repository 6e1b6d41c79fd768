// Another process on a catalogue: opens the database, runs one statement in
// the programs' transaction (read_committed, rec_version, nowait) without
// committing, says "ready" and holds the work until its input closes, then
// rolls back. On failure it prints "error: " and the message and exits 1.
//   fbholder <database> <statement>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/db/fbdb.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: fbholder <database> <statement>\n");
    return 2;
  }
  int rc = 0;
  try {
    platform::Database db;
    db.SetDatabaseName(QString::fromLocal8Bit(argv[1]));
    db.Open();
    platform::Transaction tr(&db);
    tr.ExecuteImmediate(QString::fromUtf8(argv[2]));
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    tr.RollbackRetaining();
    db.Close();
  } catch (const std::exception& e) {
    std::printf("error: %s\n", e.what());
    std::fflush(stdout);
    rc = 1;
  }
  platform::ShutdownFirebirdClient();
  return rc;
}
