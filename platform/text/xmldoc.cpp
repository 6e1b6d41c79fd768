#include "platform/text/xmldoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/text/textfile.h"

namespace platform {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Characters XML 1.0 cannot carry even as references. They are left out when
// writing, so the file stays readable (by us and by the customer program).
bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether a character needs a look: markup, control characters, surrogates
// and the two non-characters at the end of the plane.
inline bool NeedsWork(char16_t c) {
  return c < 0x20 || c == u'&' || c == u'<' || c == u'>' || c == u'"' || (c >= 0xD800 && c <= 0xDFFF) ||
         c >= 0xFFFE;
}

template <typename Fn>
void AppendEscaped(QString& out, const QString& s, Fn replacement) {
  const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
  const qsizetype n = s.size();
  qsizetype done = 0;  // characters before this are already in `out`
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (!NeedsWork(c)) continue;
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
      ++i;
      continue;
    }
    const char* r = nullptr;
    if (!QChar::isSurrogate(c) && IsXmlChar(c)) {
      r = replacement(c);
      if (!r) continue;
    }
    out.append(QStringView(p + done, i - done));
    if (r) out += QLatin1String(r);
    done = i + 1;
  }
  out.append(QStringView(p + done, n - done));
}

template <typename Fn>
QString Escape(const QString& s, Fn replacement) {
  QString out;
  out.reserve(s.size() + 16);
  AppendEscaped(out, s, replacement);
  return out;
}

// Comment, processing-instruction and document-type texts are written as read;
// only characters XML cannot hold are dropped.
QString Clean(const QString& s) {
  return Escape(s, [](char16_t) -> const char* { return nullptr; });
}

// What the reader lets through but XML cannot hold (the stream reader is
// lenient with NUL and other control characters in places) is dropped as
// the document is read, so the tree holds what it can write back.
QString Legal(QStringView v) {
  for (const QChar c : v)
    if (c.unicode() < 0x20 || c.isSurrogate() || c.unicode() >= 0xFFFE) return Clean(v.toString());
  return v.toString();
}

// A name with such a character is no XML name at all: the document is
// refused rather than read under another name.
bool IsLegalName(QStringView v) {
  for (const QChar c : v)
    if (c.unicode() < 0x20 || c.isSurrogate() || c.unicode() >= 0xFFFE) return false;
  return true;
}

// A CR written as it is would come back as a line feed (the parser folds
// line ends), so it goes out as a reference.
const char* TextReplacement(char16_t c) {
  switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'\r': return "&#13;";
    default: return nullptr;
  }
}

// Tabs and line ends in an attribute would be read back as blanks.
const char* AttributeReplacement(char16_t c) {
  switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'"': return "&quot;";
    case u'\t': return "&#9;";
    case u'\n': return "&#10;";
    case u'\r': return "&#13;";
    default: return nullptr;
  }
}

void WriteOpenTag(const TXmlNode& node, QString& out) {
  out += u'<';
  out += node.NodeName();
  for (const auto& a : node.Attributes()) {
    out += u' ';
    out += a.first;
    out += QLatin1String("=\"");
    AppendEscaped(out, a.second, AttributeReplacement);
    out += u'"';
  }
}

void WriteLeaf(const TXmlNode& node, QString& out) {
  switch (node.NodeKind()) {
    case TXmlNode::Kind::Element:
      break;
    case TXmlNode::Kind::Text:
      AppendEscaped(out, node.NodeValue(), TextReplacement);
      return;
    case TXmlNode::Kind::CData: {
      // A "]]>" inside the text splits the section, as XML requires.
      QString v = Clean(node.NodeValue());
      v.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
      out += QLatin1String("<![CDATA[") + v + QLatin1String("]]>");
      return;
    }
    case TXmlNode::Kind::Comment:
      out += QLatin1String("<!--") + Clean(node.NodeValue()) + QLatin1String("-->");
      return;
    case TXmlNode::Kind::ProcessingInstruction:
      out += QLatin1String("<?") + node.NodeName();
      if (!node.NodeValue().isEmpty()) out += u' ' + Clean(node.NodeValue());
      out += QLatin1String("?>");
      return;
    case TXmlNode::Kind::EntityReference:
      out += u'&' + node.NodeName() + u';';
      return;
    case TXmlNode::Kind::DocumentType:
      out += Clean(node.NodeValue());
      return;
  }
}

// Written with a stack of its own: a tree built in memory may be deeper than
// the reader accepts, and the thread's stack must not decide whether it saves.
void WriteNode(const TXmlNode& root, QString& out) {
  struct Open {
    const TXmlNode* node;
    int next;  // the child to write next
  };
  std::vector<Open> stack;
  const TXmlNode* node = &root;
  for (;;) {
    if (node) {
      if (!node->IsElement()) {
        WriteLeaf(*node, out);
      } else {
        WriteOpenTag(*node, out);
        if (node->ChildCount() == 0 && node->ShortEmptyForm()) {
          out += QLatin1String("/>");
        } else {
          out += u'>';
          stack.push_back({node, 0});
        }
      }
      node = nullptr;
    }
    if (stack.empty()) return;
    Open& top = stack.back();
    if (top.next < top.node->ChildCount()) {
      node = top.node->Child(top.next++);
      continue;
    }
    out += QLatin1String("</");
    out += top.node->NodeName();
    out += u'>';
    stack.pop_back();
  }
}

// The declaration's standalone value as written ("yes", "no" or ""): the
// stream reader tells only whether it is "yes". The declaration is plain
// ASCII at the very start, in UTF-16 or a byte encoding.
QString DeclaredStandalone(const QByteArray& bytes) {
  QByteArray head = bytes.left(512);
  const bool le = head.startsWith("\xFF\xFE") || (head.size() > 1 && head[0] != 0 && head[1] == 0);
  const bool be = head.startsWith("\xFE\xFF") || (head.size() > 1 && head[0] == 0 && head[1] != 0);
  QByteArray ascii;
  if (le || be) {
    for (qsizetype i = 0; i + 1 < head.size(); i += 2) ascii += le ? head[i] : head[i + 1];
  } else {
    ascii = head;
  }
  const qsizetype start = ascii.indexOf("<?xml");
  if (start < 0) return QString();
  const qsizetype end = ascii.indexOf("?>", start);
  if (end < 0) return QString();
  static const QRegularExpression re(QStringLiteral("\\sstandalone\\s*=\\s*([\"'])(yes|no)\\1"));
  const auto m = re.match(QString::fromLatin1(ascii.mid(start, end - start)));
  return m.hasMatch() ? m.captured(2) : QString();
}

// The document as the stream reader decoded it, so that its character
// offsets point into it: a byte-order mark or the UTF-16 shape of "<" wins,
// else the declared encoding, else UTF-8.
QString DecodedSource(const QByteArray& bytes, QStringView declared) {
  QStringDecoder decoder;
  const auto detected = QStringConverter::encodingForData(bytes, u'<');
  if (detected && *detected != QStringConverter::Utf8)
    decoder = QStringDecoder(*detected);
  else if (!declared.isEmpty())
    decoder = QStringDecoder(declared.toUtf8().constData());
  if (!decoder.isValid()) decoder = QStringDecoder(QStringConverter::Utf8);
  return decoder(bytes);
}

// The text of a document type declaration with its leading blanks left out,
// as the reader hands it over.
QStringView WithoutLeadingBlanks(QStringView v) {
  qsizetype lead = 0;
  while (lead < v.size() && v[lead].isSpace()) ++lead;
  return v.mid(lead);
}

// Where a top-level token of the prolog began, and how many top-level nodes
// stood before it.
struct PrologMark {
  qint64 offset;
  int nodes;
};

// The document type declaration as the file wrote it. The reader hands it
// over with its character references replaced and its line ends folded, and
// such a text written back is another declaration or no XML at all (a
// "&#34;" inside a literal comes out as a third quote). It reports the
// comments and processing instructions of the internal subset first, as
// tokens of their own: the declaration begins with the first token of the
// prolog whose text does, and `nodesBefore` tells how many top-level nodes
// came before it. What is cut out must be read again into the very
// declaration the reader saw; else nothing is returned.
std::optional<QString> DeclarationAsWritten(const QString& source, const std::vector<PrologMark>& prolog, qint64 to,
                                            QStringView asRead, int* nodesBefore) {
  if (to > source.size()) return std::nullopt;
  const auto start = std::find_if(prolog.begin(), prolog.end(), [&](const PrologMark& m) {
    return m.offset >= 0 && m.offset < to &&
           WithoutLeadingBlanks(QStringView(source).mid(m.offset, to - m.offset)).startsWith(u"<!DOCTYPE");
  });
  if (start == prolog.end()) return std::nullopt;
  const QString written = WithoutLeadingBlanks(QStringView(source).mid(start->offset, to - start->offset)).toString();
  QXmlStreamReader again(written);
  again.setNamespaceProcessing(false);
  while (!again.atEnd() && again.tokenType() != QXmlStreamReader::DTD) again.readNext();
  if (again.tokenType() != QXmlStreamReader::DTD || again.characterOffset() != written.size() ||
      WithoutLeadingBlanks(again.text()) != WithoutLeadingBlanks(asRead))
    return std::nullopt;
  *nodesBefore = start->nodes;
  return written;
}

}  // namespace

QString XmlEscapeText(const QString& s) { return Escape(s, TextReplacement); }

QString XmlEscapeAttribute(const QString& s) { return Escape(s, AttributeReplacement); }

// ---------------------------------------------------------------------------
// Nodes

TXmlNode::TXmlNode(Kind kind, QString name, QString value)
    : kind_(kind), name_(std::move(name)), value_(std::move(value)) {}

TXmlNode::~TXmlNode() { ReleaseChildren(children_); }

// Freed level by level from a list of our own, so a deep tree does not free
// itself by recursion.
void TXmlNode::ReleaseChildren(std::vector<std::unique_ptr<TXmlNode>>& children) {
  std::vector<std::unique_ptr<TXmlNode>> pending = std::move(children);
  children.clear();
  while (!pending.empty()) {
    std::unique_ptr<TXmlNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& c : node->children_) pending.push_back(std::move(c));
    node->children_.clear();
  }
}

TXmlNode* TXmlNode::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

int TXmlNode::IndexOf(const TXmlNode* child) const {
  for (int i = 0; i < ChildCount(); ++i)
    if (children_[static_cast<size_t>(i)].get() == child) return i;
  return -1;
}

TXmlNode* TXmlNode::FindChildElement(const QString& name) const {
  for (const auto& c : children_)
    if (c->kind_ == Kind::Element && c->name_ == name) return c.get();
  return nullptr;
}

QList<TXmlNode*> TXmlNode::ChildElements() const {
  QList<TXmlNode*> out;
  for (const auto& c : children_)
    if (c->kind_ == Kind::Element) out.append(c.get());
  return out;
}

QList<TXmlNode*> TXmlNode::ChildElements(const QString& name) const {
  QList<TXmlNode*> out;
  for (const auto& c : children_)
    if (c->kind_ == Kind::Element && c->name_ == name) out.append(c.get());
  return out;
}

bool TXmlNode::HasChildElements() const {
  for (const auto& c : children_)
    if (c->kind_ == Kind::Element) return true;
  return false;
}

TXmlNode* TXmlNode::AppendChild(std::unique_ptr<TXmlNode> child) {
  return InsertChild(ChildCount(), std::move(child));
}

TXmlNode* TXmlNode::InsertChild(int index, std::unique_ptr<TXmlNode> child) {
  index = std::clamp(index, 0, ChildCount());
  child->parent_ = this;
  TXmlNode* raw = child.get();
  children_.insert(children_.begin() + index, std::move(child));
  return raw;
}

TXmlNode* TXmlNode::AddChildElement(const QString& name) {
  return AppendChild(std::make_unique<TXmlNode>(Kind::Element, name));
}

void TXmlNode::RemoveChild(int index) {
  if (index < 0 || index >= ChildCount()) return;
  std::unique_ptr<TXmlNode> gone = std::move(children_[static_cast<size_t>(index)]);
  children_.erase(children_.begin() + index);
}

void TXmlNode::ClearChildren() { ReleaseChildren(children_); }

bool TXmlNode::HasAttribute(const QString& name) const {
  for (const auto& a : attrs_)
    if (a.first == name) return true;
  return false;
}

QString TXmlNode::Attribute(const QString& name, bool* found) const {
  for (const auto& a : attrs_)
    if (a.first == name) {
      if (found) *found = true;
      return a.second;
    }
  if (found) *found = false;
  return QString();
}

void TXmlNode::SetAttribute(const QString& name, const QString& value) {
  for (auto& a : attrs_)
    if (a.first == name) {
      a.second = value;
      return;
    }
  attrs_.append({name, value});
}

void TXmlNode::RemoveAttribute(const QString& name) {
  for (int i = 0; i < attrs_.size(); ++i)
    if (attrs_[i].first == name) {
      attrs_.removeAt(i);
      return;
    }
}

QString TXmlNode::Text() const {
  if (kind_ != Kind::Element) return value_;
  QString t;
  for (const auto& c : children_) {
    if (c->kind_ == Kind::Element) return QString();
    if (c->kind_ == Kind::Text || c->kind_ == Kind::CData) t += c->value_;
  }
  return t;
}

void TXmlNode::SetText(const QString& text) {
  ReleaseChildren(children_);
  shortEmpty_ = true;
  if (!text.isEmpty()) AppendChild(std::make_unique<TXmlNode>(Kind::Text, QString(), text));
}

// ---------------------------------------------------------------------------
// Document

TXmlDocument::TXmlDocument() : top_(TXmlNode::Kind::Element, QString()) {}
TXmlDocument::~TXmlDocument() = default;

void TXmlDocument::SetActive(bool a) {
  if (!a) Clear();
  active_ = a;
}

void TXmlDocument::Clear() {
  top_.ClearChildren();
  version_ = QStringLiteral("1.0");
  encoding_.clear();
  standalone_.clear();
}

TXmlNode* TXmlDocument::DocumentElement() const {
  for (int i = 0; i < top_.ChildCount(); ++i)
    if (top_.Child(i)->IsElement()) return top_.Child(i);
  return nullptr;
}

TXmlNode* TXmlDocument::SetDocumentElement(const QString& name) {
  auto node = std::make_unique<TXmlNode>(TXmlNode::Kind::Element, name);
  if (TXmlNode* old = DocumentElement()) {
    const int at = top_.IndexOf(old);
    top_.RemoveChild(at);
    return top_.InsertChild(at, std::move(node));
  }
  return top_.AppendChild(std::move(node));
}

bool TXmlDocument::LoadFromBytes(const QByteArray& bytes, QString* error) {
  Clear();
  QXmlStreamReader r(bytes);
  // Names stay as written, prefixes and namespace declarations included.
  r.setNamespaceProcessing(false);
  TXmlNode* current = &top_;
  qint64 startOffset = -1;
  int depth = 0;
  QString refused;  // why the document is refused beyond the reader's own errors
  QString source;  // the decoded document, made when a declaration needs it
  qint64 tokenStart = 0;  // where the token before the next one ended
  std::vector<PrologMark> prolog;
  bool inProlog = true;
  while (!r.atEnd() && refused.isEmpty()) {
    if (inProlog) prolog.push_back({tokenStart, top_.ChildCount()});
    const auto token = r.readNext();
    switch (token) {
      case QXmlStreamReader::StartDocument:
        version_ = r.documentVersion().toString();
        encoding_ = r.documentEncoding().toString();
        standalone_ = r.isStandaloneDocument() ? QStringLiteral("yes") : DeclaredStandalone(bytes);
        break;
      case QXmlStreamReader::DTD: {
        // The reader takes one anywhere, even inside an element, and more
        // than once; written back it would stand where XML allows none.
        if (!inProlog ||
            std::any_of(top_.children_.begin(), top_.children_.end(),
                        [](const auto& c) { return c->kind_ == TXmlNode::Kind::DocumentType; })) {
          refused = QStringLiteral("A document type declaration may stand only once, before the root element "
                                   "(line %1).")
                        .arg(r.lineNumber());
          break;
        }
        if (source.isNull()) source = DecodedSource(bytes, encoding_);
        int nodesBefore = 0;
        const auto written = DeclarationAsWritten(source, prolog, r.characterOffset(), r.text(), &nodesBefore);
        if (!written) {
          refused = QStringLiteral("The document type declaration cannot be kept as the file writes it (line %1).")
                        .arg(r.lineNumber());
          break;
        }
        // The reader lets control characters and NUL through here.
        if (Clean(*written) != *written) {
          refused = QStringLiteral("The document type declaration holds a character XML does not allow (line %1).")
                        .arg(r.lineNumber());
          break;
        }
        // Comments and processing instructions of its internal subset are
        // part of its text. The writer puts each top-level node on a line of
        // its own, so the blanks before it are not kept.
        while (top_.ChildCount() > nodesBefore) top_.RemoveChild(top_.ChildCount() - 1);
        top_.AppendChild(std::make_unique<TXmlNode>(TXmlNode::Kind::DocumentType, QString(), *written));
        break;
      }
      case QXmlStreamReader::StartElement: {
        if (++depth > kMaxXmlDepth) {
          refused = QStringLiteral("The document is nested deeper than %1 levels (line %2).")
                        .arg(kMaxXmlDepth)
                        .arg(r.lineNumber());
          break;
        }
        bool legal = IsLegalName(r.qualifiedName());
        for (const auto& a : r.attributes()) legal = legal && IsLegalName(a.qualifiedName());
        if (!legal) {
          refused = QStringLiteral("A name holds a character XML does not allow (line %1).").arg(r.lineNumber());
          break;
        }
        auto node = std::make_unique<TXmlNode>(TXmlNode::Kind::Element, r.qualifiedName().toString());
        for (const auto& a : r.attributes()) node->attrs_.append({a.qualifiedName().toString(), Legal(a.value())});
        current = current->AppendChild(std::move(node));
        startOffset = r.characterOffset();
        break;
      }
      case QXmlStreamReader::EndElement:
        // "<a/>" ends where it starts; "<a></a>" does not.
        current->shortEmpty_ = current->ChildCount() == 0 && r.characterOffset() == startOffset;
        current = current->parent_ ? current->parent_ : &top_;
        --depth;
        startOffset = -1;
        break;
      case QXmlStreamReader::Characters: {
        if (current == &top_) break;  // blanks between top-level nodes
        const auto kind = r.isCDATA() ? TXmlNode::Kind::CData : TXmlNode::Kind::Text;
        TXmlNode* last = current->Child(current->ChildCount() - 1);
        const QString text = Legal(r.text());
        // Nothing left of it: no node (the writer would write none).
        if (text.isEmpty() && kind == TXmlNode::Kind::Text) break;
        if (kind == TXmlNode::Kind::Text && last && last->kind_ == TXmlNode::Kind::Text) {
          last->value_ += text;
        } else {
          current->AppendChild(std::make_unique<TXmlNode>(kind, QString(), text));
        }
        startOffset = -1;
        break;
      }
      case QXmlStreamReader::Comment:
        current->AppendChild(std::make_unique<TXmlNode>(TXmlNode::Kind::Comment, QString(), Legal(r.text())));
        startOffset = -1;
        break;
      case QXmlStreamReader::ProcessingInstruction:
        if (!IsLegalName(r.processingInstructionTarget())) {
          refused = QStringLiteral("A name holds a character XML does not allow (line %1).").arg(r.lineNumber());
          break;
        }
        current->AppendChild(std::make_unique<TXmlNode>(TXmlNode::Kind::ProcessingInstruction,
                                                        r.processingInstructionTarget().toString(),
                                                        Legal(r.processingInstructionData())));
        startOffset = -1;
        break;
      case QXmlStreamReader::EntityReference:
        if (!IsLegalName(r.name())) {
          refused = QStringLiteral("A name holds a character XML does not allow (line %1).").arg(r.lineNumber());
          break;
        }
        current->AppendChild(std::make_unique<TXmlNode>(TXmlNode::Kind::EntityReference, r.name().toString()));
        startOffset = -1;
        break;
      default:
        break;
    }
    // Without a declaration the reader has already looked past the start.
    const bool bareStart = token == QXmlStreamReader::StartDocument && r.documentVersion().isEmpty();
    tokenStart = bareStart ? 0 : r.characterOffset();
    inProlog = inProlog && token != QXmlStreamReader::StartElement;
  }
  if (!refused.isEmpty() || r.hasError() || !DocumentElement()) {
    const QString msg = !refused.isEmpty() ? refused
                        : r.hasError()     ? r.errorString() + QStringLiteral(" (line ") +
                                           QString::number(r.lineNumber()) + QStringLiteral(", column ") +
                                           QString::number(r.columnNumber()) + u')'
                                     : QStringLiteral("The document has no root element.");
    Clear();
    if (error) *error = msg;
    return false;
  }
  active_ = true;
  return true;
}

bool TXmlDocument::LoadFromFile(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    Clear();
    if (error) *error = f.errorString();
    return false;
  }
  if (!LoadFromBytes(f.readAll(), error)) return false;
  fileName_ = path;
  return true;
}

QString TXmlDocument::XmlText() const {
  QString out;
  out += QLatin1String("<?xml version=\"") + XmlEscapeAttribute(version_.isEmpty() ? QStringLiteral("1.0") : version_) +
         QLatin1String("\" encoding=\"utf-16\"");
  if (!standalone_.isEmpty()) out += QLatin1String(" standalone=\"") + standalone_ + u'"';
  out += QLatin1String("?>");
  out += kCRLF;
  for (int i = 0; i < top_.ChildCount(); ++i) {
    WriteNode(*top_.Child(i), out);
    out += kCRLF;
  }
  return out;
}

QByteArray TXmlDocument::SaveToBytes() const { return EncodeText(XmlText(), TextEncoding::Utf16LeBom); }

bool TXmlDocument::SaveToFile(const QString& path, QString* error) const {
  if (IsWriteProtected(path)) {
    if (error) *error = QStringLiteral("The file is write-protected: ") + QDir::toNativeSeparators(path);
    return false;
  }
  return WriteFileAtomic(path, SaveToBytes(), error);
}

}  // namespace platform
