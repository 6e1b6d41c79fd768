/*
 * Text primitives for the readers and settings code: trimming of every character up to U+0020, a
 * strict 32-bit integer parser, locale-independent float conversion, line splitting and joining,
 * and a printf-style formatter. FormatText parses each specifier itself and passes only a spec
 * rebuilt from checked pieces, with one argument, to snprintf through CFormat.
 */
#include "platform/text/textutil.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

namespace platform {

QString TrimLeft(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s[i].unicode() <= 0x20) ++i;
  return s.mid(i);
}

QString TrimRight(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1].unicode() <= 0x20) --n;
  return s.left(n);
}

QString Trim(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a].unicode() <= 0x20) ++a;
  while (b > a && s[b - 1].unicode() <= 0x20) --b;
  return s.mid(a, b - a);
}

std::optional<int32_t> TryStrToInt(const QString& s) {
  qsizetype i = 0;
  // Right-aligned numbers ("   1") are common in the files we read; only
  // blanks in front are skipped, anything after the digits is refused.
  while (i < s.size() && s[i] == u' ') ++i;
  // The sign comes before any hexadecimal prefix: "-$10" gives -16, while "$-10" is refused at the
  // "-".
  bool neg = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    neg = s[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits after it, such as "-" or "0x", is no number, and neither is an
  // empty text.
  if (i >= s.size()) return std::nullopt;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return std::nullopt;
    v = v * base + d;
    // Checking after each digit keeps v far from uint64_t overflow; anything beyond 32 bits is
    // refused at once.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  if (base == 16) {
    // Hexadecimal texts cover the whole 32-bit pattern ("$FFFFFFFF" is -1).
    uint32_t u = static_cast<uint32_t>(v);
    int32_t r = static_cast<int32_t>(u);
    // Negating the unsigned pattern wraps around, so "-$1" gives -1 and "-$FFFFFFFF" gives 1.
    return neg ? static_cast<int32_t>(0u - u) : r;
  }
  if (neg) {
    // The negative range reaches one further: "-2147483648" gives INT32_MIN, while "2147483648" is
    // refused below.
    if (v > 0x80000000ull) return std::nullopt;
    return static_cast<int32_t>(-static_cast<int64_t>(v));
  }
  if (v > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<int32_t>(v);
}

int32_t StrToIntDef(const QString& s, int32_t def) {
  auto v = TryStrToInt(s);
  return v ? *v : def;
}

namespace {

// Formats one numeric conversion with the C library in the "C" locale; the
// spec string is built by us from validated pieces, never taken from input.
QString CFormat(const std::string& spec, long long iv, double dv, bool isFloat) {
  char buf[512];
  int n;
  if (isFloat) n = std::snprintf(buf, sizeof buf, spec.c_str(), dv);
  else n = std::snprintf(buf, sizeof buf, spec.c_str(), iv);
  if (n < 0) return {};
  if (n < static_cast<int>(sizeof buf)) return QString::fromLatin1(buf, n);
  // n is the full length without the terminator, so a second call into n + 1 bytes holds the whole
  // result; "%.400f" of 1e200 needs about 600.
  std::string big(static_cast<size_t>(n) + 1, '\0');
  if (isFloat) std::snprintf(big.data(), big.size(), spec.c_str(), dv);
  else std::snprintf(big.data(), big.size(), spec.c_str(), iv);
  return QString::fromLatin1(big.data(), n);
}

}  // namespace

QString FormatText(const QString& pattern, const QList<FmtArg>& args) {
  QString out;
  out.reserve(pattern.size() + 16);
  qsizetype argIndex = 0;
  const qsizetype n = pattern.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = pattern[i];
    if (c != u'%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && pattern[i + 1] == u'%') {
      out += u'%';
      i += 2;
      continue;
    }
    // Parse %[flags][width][.precision][length]conv
    qsizetype j = i + 1;
    std::string flags;
    while (j < n && QStringView(u"-+ 0#").contains(pattern[j])) {
      flags += static_cast<char>(pattern[j].unicode());
      ++j;
    }
    std::string width;
    // Width and precision take at most four ASCII digits, which also keeps std::stoi in range. In
    // "%12345d" the fifth digit becomes the conversion character, which is unknown, so the
    // specifier is copied literally.
    while (j < n && pattern[j].isDigit() && pattern[j].unicode() < 128 && width.size() < 4) {
      width += static_cast<char>(pattern[j].unicode());
      ++j;
    }
    std::string prec;
    bool hasPrec = false;
    if (j < n && pattern[j] == u'.') {
      hasPrec = true;
      ++j;
      while (j < n && pattern[j].isDigit() && pattern[j].unicode() < 128 && prec.size() < 4) {
        prec += static_cast<char>(pattern[j].unicode());
        ++j;
      }
    }
    while (j < n && QStringView(u"hlLqjzt").contains(pattern[j])) ++j;  // length modifiers are ignored
    // A specifier cut off by the end of the pattern is copied as it stands.
    if (j >= n) {
      out += pattern.mid(i);
      break;
    }
    const char16_t conv = pattern[j].unicode();
    const bool known = QStringView(u"sdiuxXcfeEgG").contains(QChar(conv));
    const FmtArg* arg = argIndex < args.size() ? &args[argIndex] : nullptr;
    bool done = false;
    if (known && arg) {
      const int w = width.empty() ? 0 : std::stoi(width);
      const bool left = flags.find('-') != std::string::npos;
      if (conv == u's') {
        QString text;
        if (auto p = std::get_if<QString>(arg)) text = *p;
        else if (auto pi = std::get_if<long long>(arg)) text = QString::number(*pi);
        else text = FloatToStrC(std::get<double>(*arg));
        if (hasPrec) text = text.left(prec.empty() ? 0 : std::stoi(prec));
        if (text.size() < w) text = left ? text.leftJustified(w) : text.rightJustified(w);
        out += text;
        done = true;
      } else if (conv == u'c') {
        if (auto pi = std::get_if<long long>(arg)) {
          // Only an integer argument prints with %c, as one UTF-16 unit taken from its low 16
          // bits; a text or float argument leaves the specifier literal.
          QString text = QString(QChar(static_cast<char16_t>(*pi)));
          if (text.size() < w) text = left ? text.leftJustified(w) : text.rightJustified(w);
          out += text;
          done = true;
        }
      } else {
        const bool isFloat = QStringView(u"feEgG").contains(QChar(conv));
        long long iv = 0;
        double dv = 0;
        bool ok = true;
        if (auto pi = std::get_if<long long>(arg)) {
          iv = *pi;
          dv = static_cast<double>(*pi);
        } else if (auto pd = std::get_if<double>(arg)) {
          // A float argument fits only a float conversion, so %d with 2.5 stays literal instead of
          // being truncated.
          ok = isFloat;
          dv = *pd;
        } else {
          ok = false;
        }
        // The numbers formatted here are 32-bit: a negative one shows its
        // 32-bit pattern in the unsigned and hexadecimal forms ("%x" of -1 is
        // "ffffffff", not sixteen digits).
        if (ok && !isFloat && (conv == u'u' || conv == u'x' || conv == u'X') && iv < 0 && iv >= INT32_MIN)
          iv = static_cast<long long>(static_cast<uint32_t>(static_cast<int32_t>(iv)));
        if (ok) {
          std::string spec = "%" + flags + width + (hasPrec ? "." + prec : std::string());
          if (isFloat) spec += static_cast<char>(conv);
          else spec += std::string("ll") + static_cast<char>(conv == u'i' ? 'd' : conv);
          out += CFormat(spec, iv, dv, isFloat);
          done = true;
        }
      }
    }
    if (done) {
      ++argIndex;
    } else {
      // An unused specifier does not consume its argument, because argIndex advances only when
      // something was formatted.
      out += pattern.mid(i, j - i + 1);
    }
    i = j + 1;
  }
  return out;
}

QString FloatToStrC(double v, int decimals) {
  std::ostringstream os;
  // The classic locale keeps the decimal point a "." whatever the global locale is; fixed notation
  // prints 1e20 with all its digits.
  os.imbue(std::locale::classic());
  os.setf(std::ios::fixed);
  os.precision(decimals);
  os << v;
  return QString::fromStdString(os.str());
}

std::optional<double> TryStrToFloatC(const QString& s) {
  const QString t = Trim(s);
  if (t.isEmpty()) return std::nullopt;
  std::istringstream is(t.toStdString());
  is.imbue(std::locale::classic());
  double v;
  is >> v;
  if (is.fail()) return std::nullopt;
  // peek sets eof only when nothing follows the number, so "1.5x" is refused and "1.5" accepted;
  // surrounding blanks were trimmed first.
  is.peek();
  if (!is.eof()) return std::nullopt;
  return v;
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines << text.mid(start, i - start);
      // A CR followed by LF is one line end, so "a\r\nb" gives two lines, while "a\n\rb" gives
      // three with an empty middle one.
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  // A final line end adds no empty line: "a\n" gives just "a", and an empty text gives no lines at
  // all.
  if (start < n) lines << text.mid(start);
  return lines;
}

QString JoinLinesCRLF(const QStringList& lines) {
  QString out;
  for (const QString& l : lines) {
    out += l;
    out += QStringLiteral("\r\n");
  }
  return out;
}

}  // namespace platform
