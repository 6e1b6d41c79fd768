#pragma once
// The XML document component: a small tree that keeps a document as it was
// read (every node kind, attribute order, unknown names, comments, whitespace
// inside elements), parsed with QXmlStreamReader and written by our own
// serializer, so two saves of an unchanged document give the same bytes.
// QDomDocument is not used: it keeps attributes in a hash and loses their order.
//
// The file form is fixed: UTF-16 little-endian with byte-order mark, the
// declaration <?xml version="1.0" encoding="utf-16"?>, every top-level node on
// its own line (CR LF), no indentation inside the document element.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

namespace platform {

// Documents nested deeper than this are refused when read: no file of ours
// comes near it, and a hostile one must not exhaust the stack of whoever walks
// the tree.
inline constexpr int kMaxXmlDepth = 256;

class TXmlNode {
 public:
  enum class Kind { Element, Text, CData, Comment, ProcessingInstruction, EntityReference, DocumentType };

  TXmlNode(Kind kind, QString name, QString value = QString());
  ~TXmlNode();
  TXmlNode(const TXmlNode&) = delete;
  TXmlNode& operator=(const TXmlNode&) = delete;

  Kind NodeKind() const { return kind_; }
  bool IsElement() const { return kind_ == Kind::Element; }
  // Element name, processing-instruction target or entity name.
  const QString& NodeName() const { return name_; }
  // Text, comment text, processing-instruction data, or the document type
  // declaration as the file wrote it (character references unreplaced).
  const QString& NodeValue() const { return value_; }
  void SetNodeValue(const QString& v) { value_ = v; }
  TXmlNode* Parent() const { return parent_; }

  // ---- children ----
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TXmlNode* Child(int index) const;
  int IndexOf(const TXmlNode* child) const;
  // The first element child with exactly this name, or nullptr.
  TXmlNode* FindChildElement(const QString& name) const;
  // Element children, in document order.
  QList<TXmlNode*> ChildElements() const;
  QList<TXmlNode*> ChildElements(const QString& name) const;
  // Appends or inserts a node (the tree takes it over); returns it.
  TXmlNode* AppendChild(std::unique_ptr<TXmlNode> child);
  TXmlNode* InsertChild(int index, std::unique_ptr<TXmlNode> child);
  TXmlNode* AddChildElement(const QString& name);
  void RemoveChild(int index);
  void ClearChildren();

  // ---- attributes (elements), in document order ----
  const QList<QPair<QString, QString>>& Attributes() const { return attrs_; }
  bool HasAttribute(const QString& name) const;
  // The value, or an empty text when absent (`found` tells which).
  QString Attribute(const QString& name, bool* found = nullptr) const;
  // Replaces the value in place, or appends a new attribute.
  void SetAttribute(const QString& name, const QString& value);
  void RemoveAttribute(const QString& name);

  // ---- text of an element ----
  // The text the element holds: its text and CDATA children joined, when it
  // has no element children; otherwise empty.
  QString Text() const;
  // Replaces every child by one text node (none for an empty text).
  void SetText(const QString& text);
  bool HasChildElements() const;

  // Written as <name/> when it has no children (else <name></name>); kept
  // from the file so an unchanged document writes back the same way.
  bool ShortEmptyForm() const { return shortEmpty_; }
  void SetShortEmptyForm(bool s) { shortEmpty_ = s; }

 private:
  friend class TXmlDocument;
  static void ReleaseChildren(std::vector<std::unique_ptr<TXmlNode>>& children);
  Kind kind_;
  QString name_;
  QString value_;
  TXmlNode* parent_ = nullptr;
  QList<QPair<QString, QString>> attrs_;
  std::vector<std::unique_ptr<TXmlNode>> children_;
  bool shortEmpty_ = true;
};

class TXmlDocument {
 public:
  TXmlDocument();
  ~TXmlDocument();
  TXmlDocument(const TXmlDocument&) = delete;
  TXmlDocument& operator=(const TXmlDocument&) = delete;

  // ---- component state ----
  bool Active() const { return active_; }
  void SetActive(bool a);  // deactivating drops the tree
  const QString& FileName() const { return fileName_; }
  void SetFileName(const QString& f) { fileName_ = f; }
  bool Modified() const { return modified_; }
  void SetModified(bool m) { modified_ = m; }

  // ---- declaration ----
  const QString& Version() const { return version_; }
  void SetVersion(const QString& v) { version_ = v; }
  // The declared encoding as read ("" when the file had no declaration).
  const QString& Encoding() const { return encoding_; }
  void SetEncoding(const QString& e) { encoding_ = e; }
  // standalone="yes"/"no" of the declaration as read, "" when absent.
  const QString& Standalone() const { return standalone_; }

  // ---- tree ----
  // The top-level nodes (comments, processing instructions, document type,
  // the document element) in document order.
  TXmlNode* Top() { return &top_; }
  const TXmlNode* Top() const { return &top_; }
  TXmlNode* DocumentElement() const;
  // Creates the document element (replacing an existing one in place).
  TXmlNode* SetDocumentElement(const QString& name);
  // Empties the document (no nodes, default declaration); stays active.
  void Clear();

  // ---- reading and writing ----
  // Parses XML bytes (the byte-order mark or declaration decides the
  // encoding). On failure the document is cleared and `error` says why;
  // a document type declaration that is not before the root element, or
  // that could not be written back as it stands, is a failure too.
  bool LoadFromBytes(const QByteArray& bytes, QString* error = nullptr);
  // Reads a file; sets FileName on success.
  bool LoadFromFile(const QString& path, QString* error = nullptr);
  // The document as text (declaration included) and as stored bytes.
  QString XmlText() const;
  QByteArray SaveToBytes() const;
  // Writes atomically: a failure leaves the old file whole.
  bool SaveToFile(const QString& path, QString* error = nullptr) const;

 private:
  bool active_ = false;
  QString fileName_;
  bool modified_ = false;
  QString version_ = QStringLiteral("1.0");
  QString encoding_;
  QString standalone_;
  TXmlNode top_;
};

// Escaping used by the serializer (exposed for tests).
QString XmlEscapeText(const QString& s);
QString XmlEscapeAttribute(const QString& s);

}  // namespace platform
