/*
 * Reads and writes scenario values through the XML tree, sets up new and loaded documents, and
 * builds the file names around a scenario. The readers return a default for a missing node, child
 * or attribute, or for empty text, and add no nodes; the writers add a missing child at the end
 * before setting it. The group helpers count element children only and keep the A, B and C counts
 * inside the number of layouts. Stored file names go through one set of refusal rules, applied
 * both by ScenarioFileRefusal for the reason and by ResolveScenarioFile for the path.
 */
#include "layoutplanner/scenario/scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/text/folders.h"
#include "platform/text/textfile.h"
#include "platform/text/textutil.h"

namespace layoutplanner {

using Kind = TXmlNode::Kind;

namespace {

// The declared encoding of every new or loaded document; on load it is compared exactly, letter
// case included.
const QString kUtf16 = QStringLiteral("utf-16");

}  // namespace

// ---------------------------------------------------------------------------
// Readers and writers

QString ReadChildText(const TXmlNode* node, const QString& name, const QString& def) {
  if (!node) return def;
  const TXmlNode* child = node->FindChildElement(name);
  if (!child) return def;
  const QString text = child->Text();
  // Empty text counts as missing, so an element written with no text reads back as def.
  return text.isEmpty() ? def : text;
}

int ReadChildInt(const TXmlNode* node, const QString& name, int def) {
  // The default travels as its own text, so a missing child and text that does not convert both
  // end as def.
  return platform::StrToIntDef(ReadChildText(node, name, QString::number(def)), def);
}

QString ReadAttrText(const TXmlNode* node, const QString& name, const QString& def) {
  if (!node || !node->IsElement()) return def;
  bool found = false;
  const QString v = node->Attribute(name, &found);
  return !found || v.isEmpty() ? def : v;
}

int ReadAttrInt(const TXmlNode* node, const QString& name, int def) {
  return platform::StrToIntDef(ReadAttrText(node, name, QString::number(def)), def);
}

TXmlNode* WriteChildText(TXmlNode* node, const QString& name, const QString& text) {
  if (!node) return nullptr;
  TXmlNode* child = node->FindChildElement(name);
  if (!child) child = node->AddChildElement(name);
  child->SetText(text);
  return child;
}

TXmlNode* WriteChildInt(TXmlNode* node, const QString& name, int value) {
  return WriteChildText(node, name, QString::number(value));
}

void WriteAttrText(TXmlNode* node, const QString& name, const QString& text) {
  if (node) node->SetAttribute(name, text);
}

void WriteAttrInt(TXmlNode* node, const QString& name, int value) { WriteAttrText(node, name, QString::number(value)); }

// ---------------------------------------------------------------------------
// Group

TXmlNode* GetLayoutNode(const TXmlNode* group, int index) {
  if (!group || index < 0) return nullptr;
  int n = 0;
  // Text, comment and other non-element children are not counted, so index 0 is the first element.
  for (int i = 0; i < group->ChildCount(); ++i) {
    TXmlNode* c = group->Child(i);
    if (!c->IsElement()) continue;
    if (n == index) return c;
    ++n;
  }
  return nullptr;
}

void StripNonElements(TXmlNode* node) {
  if (!node) return;
  // Walks backwards so a removal does not shift the children still to be visited.
  for (int i = node->ChildCount() - 1; i >= 0; --i)
    if (!node->Child(i)->IsElement()) node->RemoveChild(i);
}

LayoutRange RangeOfLayout(int index, int count, int countA, int countC) {
  // Example: count 10, countA 3, countC 2 gives A for 0 to 2, B for 3 to 7 and C for 8 and 9; with
  // countA 6 and countC 6, index 5 is A and index 6 is C, so B is empty.
  if (index < countA) return LayoutRange::A;
  // Counts read from a file may be anywhere in the integer range.
  if (index < static_cast<long long>(count) - countC) return LayoutRange::B;
  return LayoutRange::C;
}

TGroupCounts FitGroupCounts(int layouts, const TGroupCounts& read) {
  TGroupCounts g;
  const int n = std::max(0, layouts);
  g.Count = n;
  // Each bound rests on the one fixed before it, so every clamp has lo <= hi: MinC <= n - MinA
  // gives n - MinC >= MinA, and CountA <= n - MinC gives n - CountA >= MinC. With 10 layouts and
  // read MinA 4, MinC 8, CountA 2, CountC 9, the result is MinC 6, CountA 4 and CountC 6.
  g.MinA = std::clamp(read.MinA, 0, n);
  g.MinC = std::clamp(read.MinC, 0, n - g.MinA);
  g.CountA = std::clamp(read.CountA, g.MinA, n - g.MinC);
  g.CountC = std::clamp(read.CountC, g.MinC, n - g.CountA);
  return g;
}

// ---------------------------------------------------------------------------
// Document

TScenarioNodes NewScenarioDocument(TXmlDocument& doc) {
  doc.SetActive(true);
  doc.Clear();
  doc.SetFileName(QString());
  doc.SetActive(true);
  doc.SetVersion(QStringLiteral("1.0"));
  doc.SetEncoding(kUtf16);
  TScenarioNodes n;
  n.Root = doc.SetDocumentElement(QStringLiteral("Scenario"));
  n.Info = n.Root->AddChildElement(QStringLiteral("Info"));
  n.Group = n.Root->AddChildElement(QStringLiteral("Group"));
  doc.SetModified(true);
  return n;
}

void SetInfoDefaults(TXmlNode* info, const QString& name, const QString& desc) {
  // Each value overwrites an existing child of that name, or is appended in this order when
  // missing.
  WriteChildText(info, QStringLiteral("Name"), name);
  WriteChildText(info, QStringLiteral("NameFont"), QStringLiteral("Tahoma;10;1;800000;1"));
  WriteChildInt(info, QStringLiteral("NameAlign"), 0);
  WriteChildText(info, QStringLiteral("Desc"), desc);
  WriteChildText(info, QStringLiteral("DescFont"), QStringLiteral("Tahoma;10;0;000000;1"));
  WriteChildInt(info, QStringLiteral("DescAlign"), 4);
  WriteChildInt(info, QStringLiteral("IPPosition"), 6);
  WriteChildInt(info, QStringLiteral("IPMargX"), 10);
  WriteChildInt(info, QStringLiteral("IPMargY"), 10);
  WriteChildInt(info, QStringLiteral("IPWidth"), 200);
  WriteChildInt(info, QStringLiteral("IPHeight"), 200);
  WriteChildInt(info, QStringLiteral("IPPadding"), 4);
  WriteChildText(info, QStringLiteral("IPColor"), QStringLiteral("0000002B"));
  WriteChildText(info, QStringLiteral("BgColor"), QStringLiteral("FFFFFF"));
}

bool LoadScenarioDocument(TXmlDocument& doc, const QString& fileName, TScenarioNodes& nodes, QString* error) {
  nodes = TScenarioNodes();
  if (!doc.LoadFromFile(fileName, error)) {
    doc.SetActive(false);
    doc.SetFileName(QString());
    doc.SetModified(false);
    return false;
  }
  if (doc.Encoding() != kUtf16) doc.SetEncoding(kUtf16);
  nodes.Root = doc.DocumentElement();
  nodes.Info = nodes.Root->FindChildElement(QStringLiteral("Info"));
  if (!nodes.Info) nodes.Info = nodes.Root->AddChildElement(QStringLiteral("Info"));
  nodes.Group = nodes.Root->FindChildElement(QStringLiteral("Group"));
  if (!nodes.Group) nodes.Group = nodes.Root->AddChildElement(QStringLiteral("Group"));
  // Cleared after Info or Group may have been added, so completing such a file does not mark it
  // changed.
  doc.SetModified(false);
  return true;
}

// ---------------------------------------------------------------------------
// File names

bool FileNameMatchesModel(const QString& fileName, const QString& alModel) {
  if (fileName.isEmpty()) return false;
  // Example: ALModel "X1" needs the ending "X1.scenar", so "album.scenar" fails; with an empty
  // ALModel the ending "scenar" has no point, so "album.X1.scenar" matches too.
  const QString suffix = alModel.isEmpty() ? QStringLiteral("scenar") : alModel + QStringLiteral(".scenar");
  return fileName.endsWith(suffix, Qt::CaseSensitive);
}

QString DefaultFileName(const QString& fileName) {
  if (fileName.isEmpty()) return QString();
  const QString folder = platform::ExtractFilePath(fileName);
  QString name = QFileInfo(fileName).fileName();
  // Cut at the first point, not the last: "trip.v2.X1.scenar" gives "trip"; a name starting with a
  // point leaves only the folder.
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  return folder + name;
}

QString ScenarioExtension(const QString& alModel) {
  return alModel.isEmpty() ? QStringLiteral("scenar") : alModel + QStringLiteral(".scenar");
}

QString ScenarioSaveFilter(const QString& alModel, const QString& scenariosText, const QString& allFilesText) {
  const QString ext = ScenarioExtension(alModel);
  return scenariosText + QStringLiteral(" (*.") + ext + QStringLiteral(")|*.") + ext + u'|' + allFilesText +
         QStringLiteral(" (*.*)|*.*");
}

// ---------------------------------------------------------------------------
// Side files

QString PictureFileName(const QString& scenarioFile) { return scenarioFile + QStringLiteral(".png"); }
QString ThumbnailFileName(const QString& scenarioFile) { return scenarioFile + QStringLiteral(".thmb"); }

bool CopyScenarioPicture(const QString& oldScenarioFile, const QString& newScenarioFile) {
  // Nothing to copy counts as success: no old name, no old file, or below, no old picture.
  if (oldScenarioFile.isEmpty() || !QFileInfo::exists(oldScenarioFile)) return true;
  const QString from = PictureFileName(oldScenarioFile);
  const QString to = PictureFileName(newScenarioFile);
  if (!QFileInfo::exists(from)) return true;
  // Saving under the same name: replacing the picture by itself would first
  // truncate it.
  const QString canonicalTo = QFileInfo(to).canonicalFilePath();
  // canonicalFilePath is empty for a file that does not exist yet, so a new target skips this
  // comparison.
  if (!canonicalTo.isEmpty() && canonicalTo == QFileInfo(from).canonicalFilePath()) return true;
  if (platform::IsWriteProtected(to)) return false;
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  // A read error after opening fails the copy instead of writing a shortened picture.
  if (in.error() != QFileDevice::NoError) return false;
  return platform::WriteFileAtomic(to, bytes);
}

void DeleteScenarioThumbnail(const QString& scenarioFile) {
  const QString thmb = ThumbnailFileName(scenarioFile);
  if (QFileInfo::exists(thmb)) QFile::remove(thmb);
}

// ---------------------------------------------------------------------------
// Stored file names

QString ScenarioFileRefusal(const QString& storedName) {
  if (storedName.isEmpty()) return QStringLiteral("no file name stored");
  if (storedName.contains(QChar(0))) return QStringLiteral("the name holds a NUL character");
  QString n = storedName;
  n.replace(u'\\', u'/');
  // Tested before the single slash so a network path gets its own reason; backslashes are already
  // slashes here.
  if (n.startsWith(QLatin1String("//"))) return QStringLiteral("a network path");
  if (n.startsWith(u'/')) return QStringLiteral("an absolute path");
  if (n.size() >= 2 && n[1] == u':') return QStringLiteral("a path on a drive");
  // depth counts the folders still entered. Example: "a/../../b" goes to depth 1, then 0, then is
  // refused at the second ".."; "a/.." ends at depth 0 and names the folder itself.
  int depth = 0;
  for (const QString& p : n.split(u'/')) {
    if (p.isEmpty() || p == QStringLiteral(".")) continue;
    if (p == QStringLiteral("..")) {
      if (depth == 0) return QStringLiteral("the name leaves its folder");
      --depth;
      continue;
    }
    ++depth;
  }
  if (depth == 0) return QStringLiteral("the name is the folder itself");
  return QString();
}

QString RefusedFileLine(const QString& folder, const QString& storedName) {
  QString f = folder;
  while (f.endsWith(u'/') || f.endsWith(u'\\')) f.chop(1);
  // The folder's last name: "/data/Frames/" trims to "/data/Frames" and gives "Frames"; with no
  // separator at all, the whole text is kept.
  const QString sub = f.mid(std::max(f.lastIndexOf(u'/'), f.lastIndexOf(u'\\')) + 1);
  QString name = storedName;
  // NUL characters show as the two characters \0, so the line stays printable.
  name.replace(QChar(0), QStringLiteral("\\0"));
  if (storedName.isEmpty()) return sub + QStringLiteral(": no file name stored");
  return sub + QStringLiteral(": \"") + name + QStringLiteral("\" refused (") + ScenarioFileRefusal(storedName) + u')';
}

QString ResolveScenarioFile(const QString& folder, const QString& storedName) {
  if (storedName.isEmpty() || storedName.contains(QChar(0))) return QString();
  QString n = storedName;
  n.replace(u'\\', u'/');
  if (n.startsWith(u'/')) return QString();                        // absolute or UNC
  if (n.size() >= 2 && n[1] == u':') return QString();             // a drive
  QStringList parts;
  // parts holds the normalised path: empty and "." pieces drop and ".." removes the last kept
  // piece, so "Gold\.\x\..\ring.png" becomes Gold, ring.png.
  for (const QString& p : n.split(u'/')) {
    if (p.isEmpty() || p == QStringLiteral(".")) continue;
    if (p == QStringLiteral("..")) {
      if (parts.isEmpty()) return QString();  // climbs out of the folder
      parts.removeLast();
      continue;
    }
    parts.append(p);
  }
  if (parts.isEmpty()) return QString();
  QString path = platform::WithTrailingBackslash(folder);
  const QString exact = path + parts.join(u'/');
  if (QFileInfo::exists(exact)) return exact;
  // Names written on Windows may differ in letter case from the files here.
  for (int i = 0; i < parts.size(); ++i) {
    const QString& p = parts[i];
    QString found;
    // Each piece is checked in the path built so far: kept as written when it exists, else
    // replaced by the first listing entry equal to it ignoring case, so "Gold/Ring.PNG" can find
    // "gold/ring.png".
    if (QFileInfo::exists(path + p)) {
      found = p;
    } else {
      const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      for (const QString& e : entries)
        if (e.compare(p, Qt::CaseInsensitive) == 0) {
          found = e;
          break;
        }
    }
    // When a piece has no match, the path as written is returned; it does not exist, so the caller
    // can report it.
    if (found.isEmpty()) return exact;
    path += found;
    if (i + 1 < parts.size()) path += u'/';
  }
  return path;
}

}  // namespace layoutplanner
