// The scenario file: the XML tree reads any bytes, and what it read is
// written, read again and compared, tree and bytes; the readers the views
// and the renderer use run over whatever came in.
#include "fuzzsupport.h"
#include "layoutplanner/render/renderer.h"
#include "layoutplanner/scenario/scenario.h"
#include "platform/text/xmldoc.h"

using namespace layoutplanner;
using platform::TXmlDocument;
using platform::TXmlNode;

namespace {

// Same kind, name, value, attributes and children, walked with a stack of
// its own (the reader bounds the depth, but the check does not rely on it).
bool SameTree(const TXmlNode* a, const TXmlNode* b) {
  std::vector<std::pair<const TXmlNode*, const TXmlNode*>> todo{{a, b}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x->NodeKind() != y->NodeKind() || x->NodeName() != y->NodeName() || x->NodeValue() != y->NodeValue() ||
        x->Attributes() != y->Attributes() || x->ChildCount() != y->ChildCount() ||
        x->ShortEmptyForm() != y->ShortEmptyForm())
      return false;
    for (int i = 0; i < x->ChildCount(); ++i) todo.push_back({x->Child(i), y->Child(i)});
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnsureApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TXmlDocument doc;
  QString error;
  if (!doc.LoadFromBytes(bytes, &error)) {
    FUZZ_CHECK(!error.isEmpty());
    FUZZ_CHECK(doc.DocumentElement() == nullptr);
    return 0;
  }
  const QByteArray once = doc.SaveToBytes();
  TXmlDocument again;
  FUZZ_CHECK(again.LoadFromBytes(once, &error));
  FUZZ_CHECK(again.Standalone() == doc.Standalone());
  FUZZ_CHECK(again.Version() == doc.Version() || doc.Version().isEmpty());
  FUZZ_CHECK(SameTree(doc.Top(), again.Top()));
  FUZZ_CHECK(again.SaveToBytes() == once);

  // The readers as a loaded scenario meets them.
  TXmlNode* root = doc.DocumentElement();
  TXmlNode* group = root->FindChildElement(QStringLiteral("Group"));
  (void)ReadAttrText(root, QStringLiteral("ALModel"));
  if (TXmlNode* info = root->FindChildElement(QStringLiteral("Info"))) {
    for (const char* name : {"Name", "NameFont", "Desc", "IPColor", "BgColor"})
      (void)ReadChildText(info, QLatin1String(name));
    for (const char* name : {"NameAlign", "DescAlign", "IPPosition", "IPMargX", "IPWidth", "IPPadding"})
      (void)ReadChildInt(info, QLatin1String(name));
  }
  if (group) {
    StripNonElements(group);
    const QList<TXmlNode*> layouts = group->ChildElements();
    const int n = static_cast<int>(layouts.size());
    const TGroupCounts read{ReadAttrInt(group, QStringLiteral("Count")), ReadAttrInt(group, QStringLiteral("CountA")),
                            ReadAttrInt(group, QStringLiteral("CountC")), ReadAttrInt(group, QStringLiteral("MinA")),
                            ReadAttrInt(group, QStringLiteral("MinC"))};
    const TGroupCounts g = FitGroupCounts(n, read);
    FUZZ_CHECK(g.Count == n && g.MinA >= 0 && g.MinC >= 0 && g.CountA >= g.MinA && g.CountC >= g.MinC &&
               g.CountA + g.CountC <= n);
    for (int i = 0; i < n; ++i) (void)RangeOfLayout(i, n, read.CountA, read.CountC);
    for (TXmlNode* layout : layouts) {
      const TLayoutData d = ReadLayoutData(layout);
      for (const TObjectData& o : d.Objects) {
        (void)ScenarioFileRefusal(o.File);
        (void)RefusedFileLine(QStringLiteral("/data/Cliparts/"), o.Ramka);
      }
    }
  }
  return 0;
}
