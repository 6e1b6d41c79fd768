#pragma once
// Text rules the programs share with the files they exchange with the Windows
// side: the run-time trim, integer conversion and a safe printf-style formatter.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <variant>

namespace platform {

// Drops every character <= U+0020 at both ends (QString::trimmed drops other
// characters and keeps some control characters).
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

// Leading blanks (U+0020) skipped, optional sign, then decimal digits or
// hexadecimal after "$" / "0x" / "0X"; 32 bits; anything else (a trailing
// blank included) is not a number.
std::optional<int32_t> TryStrToInt(const QString& s);
int32_t StrToIntDef(const QString& s, int32_t def);

// One argument of a formatted text.
using FmtArg = std::variant<long long, double, QString>;

// printf-style formatting of a pattern that may come from a language file.
// Supported: %s %d %i %u %x %X %c %f %e %g with flags "-+ 0#", width and
// precision ("*" is not). A specifier whose argument is missing or of an
// unsuitable kind is copied literally; "%%" gives "%". Nothing reaches printf.
QString FormatText(const QString& pattern, const QList<FmtArg>& args);

inline FmtArg ToFmtArg(int v) { return FmtArg(static_cast<long long>(v)); }
inline FmtArg ToFmtArg(unsigned v) { return FmtArg(static_cast<long long>(v)); }
inline FmtArg ToFmtArg(long v) { return FmtArg(static_cast<long long>(v)); }
inline FmtArg ToFmtArg(long long v) { return FmtArg(v); }
inline FmtArg ToFmtArg(double v) { return FmtArg(v); }
inline FmtArg ToFmtArg(const QString& v) { return FmtArg(v); }
inline FmtArg ToFmtArg(const char* v) { return FmtArg(QString::fromUtf8(v)); }
inline FmtArg ToFmtArg(const FmtArg& v) { return v; }

template <typename... A>
QString Format(const QString& pattern, const A&... a) {
  return FormatText(pattern, QList<FmtArg>{ToFmtArg(a)...});
}

// Numbers in the C locale: "%f" with a point, whatever the user's locale.
QString FloatToStrC(double v, int decimals = 6);
std::optional<double> TryStrToFloatC(const QString& s);

// Splits a text into lines as the string-list base does: CR LF, LF or CR
// end a line; a final line end does not start another line.
QStringList SplitLines(const QString& text);
// Joins lines, each followed by CR LF (the string-list base's Text).
QString JoinLinesCRLF(const QStringList& lines);

}  // namespace platform
