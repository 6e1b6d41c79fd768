#pragma once
// The scenario document ".scenar": value readers with their defaults (they
// never create nodes), the writers (the only routines that create nodes),
// the new-document and load steps, the file-name rule tied to the album model
// code and the side files (".png" picture, ".thmb" thumbnail).
//
// Tree: Scenario[@ALModel] / Info / (Name, NameFont, ... BgColor)
//                          / Group[@Count @CountA @CountC @MinA @MinC] / Layout*
//       Layout[@ArkuszSzer @ArkuszWys @PLModel @PhotoCount] / Object* , Background?
#include <QString>

#include "platform/text/xmldoc.h"

namespace layoutplanner {

using platform::TXmlDocument;
using platform::TXmlNode;

// ---- readers (name comparisons are exact) ----
// The text of the named child element; `def` when the node is missing, has
// no such child, or the child holds no text.
QString ReadChildText(const TXmlNode* node, const QString& name, const QString& def = QString());
// That text as an integer; `def` when it is not one.
int ReadChildInt(const TXmlNode* node, const QString& name, int def = 0);
// The same for an attribute of the node.
QString ReadAttrText(const TXmlNode* node, const QString& name, const QString& def = QString());
int ReadAttrInt(const TXmlNode* node, const QString& name, int def = 0);

// ---- writers ----
// Sets the text of the first child element of that name, adding the element
// at the end when missing.
TXmlNode* WriteChildText(TXmlNode* node, const QString& name, const QString& text);
TXmlNode* WriteChildInt(TXmlNode* node, const QString& name, int value);
// Sets an attribute in place, or appends it when missing.
void WriteAttrText(TXmlNode* node, const QString& name, const QString& text);
void WriteAttrInt(TXmlNode* node, const QString& name, int value);

// ---- group and layouts ----
// The element child of `group` at a 0-based index, counting elements only.
TXmlNode* GetLayoutNode(const TXmlNode* group, int index);
// Removes every child of the node that is not an element (last to first).
void StripNonElements(TXmlNode* node);

enum class LayoutRange { A, B, C };
// Range of layout `index` of `count` layouts: A when index < countA, else B
// when index < count - countC, else C (A wins where they overlap).
LayoutRange RangeOfLayout(int index, int count, int countA, int countC);

// The group's counts as the range slider can hold them for `layouts`
// layouts: Count is the number of layouts, 0 <= MinA, MinA + MinC <= layouts,
// CountA >= MinA, CountC >= MinC and CountA + CountC <= layouts (range B may
// be empty). Values read from a file may be anything; the limits win over
// the counts, and MinA over MinC.
struct TGroupCounts {
  int Count = 0;
  int CountA = 0;
  int CountC = 0;
  int MinA = 0;
  int MinC = 0;
  bool operator==(const TGroupCounts&) const = default;
};
TGroupCounts FitGroupCounts(int layouts, const TGroupCounts& read);

// ---- the document ----
// The element references the main window keeps for the open scenario.
struct TScenarioNodes {
  TXmlNode* Root = nullptr;
  TXmlNode* Info = nullptr;
  TXmlNode* Group = nullptr;
};

// Empties the document and builds Scenario / Info, Group (version "1.0",
// encoding "utf-16", no file name). The new document counts as changed.
TScenarioNodes NewScenarioDocument(TXmlDocument& doc);
// Writes the fourteen Info values of a new scenario; `name` and `desc` are
// the numbered texts 1009 and 1010.
void SetInfoDefaults(TXmlNode* info, const QString& name, const QString& desc);
// Loads a file: the declared encoding becomes "utf-16" (so the next save
// writes UTF-16); Info and Group are looked up under the root and added
// empty when missing. The loaded document counts as unchanged. On failure
// the document is closed (inactive) and `error` holds the reason.
bool LoadScenarioDocument(TXmlDocument& doc, const QString& fileName, TScenarioNodes& nodes, QString* error);

// ---- file names ----
// Whether Save may write under the document's own name: the name ends with
// ALModel + ".scenar" ("scenar" when ALModel is empty), case-sensitively.
bool FileNameMatchesModel(const QString& fileName, const QString& alModel);
// The name Save as proposes: the file's folder and its name up to the first point.
QString DefaultFileName(const QString& fileName);
// The save dialog's extension: ALModel + ".scenar", or "scenar".
QString ScenarioExtension(const QString& alModel);
// The save dialog's filter in its default form "text (*.ext)|*.ext|text (*.*)|*.*".
QString ScenarioSaveFilter(const QString& alModel, const QString& scenariosText, const QString& allFilesText);

// ---- side files ----
QString PictureFileName(const QString& scenarioFile);    // + ".png"
QString ThumbnailFileName(const QString& scenarioFile);  // + ".thmb"
// Save as: copies the old scenario's picture to the new name's picture when
// the old scenario file and its picture exist, replacing an existing file.
// Never touches the picture when both names lead to the same file. Returns
// false when a copy was due and failed.
bool CopyScenarioPicture(const QString& oldScenarioFile, const QString& newScenarioFile);
// Deletes the new name's thumbnail when it exists.
void DeleteScenarioThumbnail(const QString& scenarioFile);

// ---- stored file names ----
// Resolves a file name stored in a scenario (written on Windows) against one
// of the data folders: "\" becomes "/", a missing name is looked up without
// regard to case, and an absolute, drive, UNC or climbing ("..") name that
// would leave the folder is refused. Returns the path to use (which may not
// exist), or an empty text when the name is refused.
QString ResolveScenarioFile(const QString& folder, const QString& storedName);
// Why ResolveScenarioFile refuses a stored name ("" when it does not).
QString ScenarioFileRefusal(const QString& storedName);
// The missing-files line for a refused name: the folder's own name, the
// stored name as it stands and the reason, so it does not read as a path
// that was tried.
QString RefusedFileLine(const QString& folder, const QString& storedName);

}  // namespace layoutplanner
