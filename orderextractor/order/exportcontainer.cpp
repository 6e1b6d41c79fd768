/*
 * Decodes the base64 outer layer of an order file, either all at once with DecodeExportText or
 * piece by piece through TExportContainer. A container holds the text in memory or an open file,
 * and counts only whole groups of four characters. It works out its decoded size from the fill of
 * the last group alone. Read maps the decoded bytes at pos_ to the groups that cover them, then
 * fetches and decodes just those characters.
 */
#include "orderextractor/order/exportcontainer.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orderextractor {

namespace {

// The decode table of the outer layer. Characters outside the alphabet read
// as 0: bad text is not detected, it decodes into wrong bytes.
struct TDecodeTable {
  unsigned char v[256];
  TDecodeTable() {
    std::memset(v, 0, sizeof v);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<unsigned char>(i);
  }
};
const TDecodeTable kDecode;

inline void DecodeGroup(const char* t, unsigned char* out) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(t);
  const uint32_t v = (uint32_t(kDecode.v[u[0]]) << 18) | (uint32_t(kDecode.v[u[1]]) << 12) |
                     (uint32_t(kDecode.v[u[2]]) << 6) | uint32_t(kDecode.v[u[3]]);
  out[0] = static_cast<unsigned char>(v >> 16);
  out[1] = static_cast<unsigned char>(v >> 8);
  out[2] = static_cast<unsigned char>(v);
}

}  // namespace

qint64 DecodedExportSize(const char* text, qint64 len) {
  const qint64 groups = len / 4;
  if (groups <= 0) return 0;
  const char* last = text + (groups - 1) * 4;
  int fill = 0;
  // A last group ending in two '4's drops two bytes, one ending in a single '4' drops one: 8
  // characters ending in two '4's decode to 2*3-2 = 4 bytes.
  if (last[3] == '4') fill = last[2] == '4' ? 2 : 1;
  return groups * 3 - fill;
}

QByteArray DecodeExportText(const QByteArray& text) {
  const qint64 groups = text.size() / 4;
  QByteArray out(groups * 3, Qt::Uninitialized);
  const char* t = text.constData();
  unsigned char* d = reinterpret_cast<unsigned char*>(out.data());
  for (qint64 g = 0; g < groups; ++g) DecodeGroup(t + g * 4, d + g * 3);
  // Characters past the last whole group are ignored; the truncation drops the bytes decoded from
  // fill.
  out.truncate(DecodedExportSize(text.constData(), text.size()));
  return out;
}

std::unique_ptr<TExportContainer> TExportContainer::FromText(QByteArray text) {
  std::unique_ptr<TExportContainer> c(new TExportContainer);
  // A text of 10 characters counts as 8; the two left over are never read.
  c->textLen_ = text.size() / 4 * 4;
  c->size_ = DecodedExportSize(text.constData(), text.size());
  c->text_ = std::move(text);
  return c;
}

std::unique_ptr<TExportContainer> TExportContainer::FromFile(const QString& path, QString* error) {
  auto file = std::make_unique<QFile>(path);
  if (QFileInfo(path).isDir() || !file->open(QIODevice::ReadOnly)) {
    if (error)
      *error = QStringLiteral("Cannot open file \"%1\". %2")
                   .arg(QDir::toNativeSeparators(path),
                        QFileInfo(path).isDir() ? QStringLiteral("It is a folder.") : file->errorString());
    return nullptr;
  }
  std::unique_ptr<TExportContainer> c(new TExportContainer);
  const qint64 len = file->size() / 4 * 4;
  if (len >= 4) {
    char last[4];
    if (!file->seek(len - 4) || file->read(last, 4) != 4) {
      if (error) *error = QStringLiteral("Cannot read file \"%1\". %2").arg(QDir::toNativeSeparators(path), file->errorString());
      return nullptr;
    }
    // Only the last group is read to learn the size: for 12 counted characters, two full groups
    // give 6 bytes, plus what the last one holds.
    c->size_ = DecodedExportSize(last, 4) + (len - 4) / 4 * 3;
  }
  c->textLen_ = len;
  c->file_ = std::move(file);
  return c;
}

bool TExportContainer::FetchText(qint64 offset, qint64 len, const char*& text) {
  if (offset < 0 || len < 0 || offset + len > textLen_) return false;
  if (!file_) {
    text = text_.constData() + offset;
    return true;
  }
  // scratch_ only grows, and the returned text pointer stays valid only until the next fetch.
  if (scratch_.size() < len) scratch_.resize(len);
  if (!file_->seek(offset) || file_->read(scratch_.data(), len) != len) {
    error_ = file_->errorString();
    // A short read with no error from the file means it holds fewer characters than its size said.
    if (error_.isEmpty() || file_->error() == QFileDevice::NoError) error_ = QStringLiteral("The order file ended early");
    return false;
  }
  text = scratch_.constData();
  return true;
}

bool TExportContainer::Read(char* dst, qint64 n) {
  if (n < 0 || n > Remaining()) return false;
  if (n == 0) return true;
  // Decoded byte k lies in group k/3. At pos_ 4 reading 5 bytes, groups 1 and 2 are fetched; the
  // head copies 2 bytes from group 1 and the loop decodes group 2 whole.
  const qint64 g0 = pos_ / 3, g1 = (pos_ + n - 1) / 3;
  const char* t = nullptr;
  if (!FetchText(g0 * 4, (g1 - g0 + 1) * 4, t)) return false;
  unsigned char* d = reinterpret_cast<unsigned char*>(dst);
  qint64 left = n;
  unsigned char b[3];
  const qint64 head = pos_ % 3;
  if (head) {
    DecodeGroup(t, b);
    const qint64 take = std::min<qint64>(3 - head, left);
    std::memcpy(d, b + head, size_t(take));
    d += take;
    left -= take;
    t += 4;
  }
  for (; left >= 3; left -= 3, d += 3, t += 4) DecodeGroup(t, d);
  if (left > 0) {
    DecodeGroup(t, b);
    std::memcpy(d, b, size_t(left));
  }
  // The position moves only after every step succeeded, so a failed read leaves it unchanged.
  pos_ += n;
  return true;
}

bool TExportContainer::Read(qint64 n, QByteArray& out) {
  if (n < 0 || n > Remaining()) return false;
  out.resize(n);
  if (Read(out.data(), n)) return true;
  out.clear();
  return false;
}

}  // namespace orderextractor
