#pragma once
// The Firebird layer's error types and column kinds: what its public header
// (fbdb.h) and its inner one (fbinternal.h) both speak of.
#include <QString>

#include "platform/text/error.h"

namespace platform {

// A database error: Firebird's own message text (fb_interpret), the SQLCODE
// and the first gds (ISC) code of the status vector. Never carries a password.
class DbError : public Error {
 public:
  explicit DbError(QString msg, int sqlCode = 0, long gdsCode = 0, bool connectionLost = false)
      : Error(std::move(msg)), sqlCode_(sqlCode), gdsCode_(gdsCode), connectionLost_(connectionLost) {}
  int SqlCode() const { return sqlCode_; }
  long GdsCode() const { return gdsCode_; }
  // Some code of the status vector says the connection is gone (network
  // error, lost connection, server or database shut down, attachment ended).
  bool ConnectionLost() const { return connectionLost_; }

 private:
  int sqlCode_;
  long gdsCode_;
  bool connectionLost_;
};

// Whether a gds (ISC) code says that the connection to the database is gone.
bool IsConnectionLostCode(long gdsCode);

// A post or delete refused because the row no longer holds what the dataset
// read: another connection changed or deleted it since. Nothing was written;
// the dataset has read the row again (an edited row keeps its edit state and
// the values typed into it, so the change can be applied once more).
class RecordChangedError : public DbError {
 public:
  explicit RecordChangedError(QString msg) : DbError(std::move(msg)) {}
};

// Column types as the client reports them.
enum class FieldKind { Unknown, SmallInt, Integer, BigInt, Float, Double, Numeric, Char, VarChar, Text, Blob,
                       Date, Time, Timestamp, Boolean };

}  // namespace platform
