#pragma once
// The error type of our own layers: it carries its message as a QString.
// Every floor throws it, so it lives on the lowest one.
#include <QByteArray>
#include <QString>
#include <exception>

namespace platform {

// Errors of our own carry their message as a QString.
class Error : public std::exception {
 public:
  explicit Error(QString msg) : msg_(std::move(msg)), utf8_(msg_.toUtf8()) {}
  const char* what() const noexcept override { return utf8_.constData(); }
  const QString& Message() const { return msg_; }

 private:
  QString msg_;
  QByteArray utf8_;
};


// Text of the error in flight (std::exception's what(), or a fixed text).
QString CurrentExceptionMessage();

}  // namespace platform
