#pragma once
// The never-shown form that holds the layout renderer and its placeholder
// pictures for the whole run.
#include "layoutplanner/render/renderer.h"
#include "platform/ui/form.h"

namespace layoutplanner {

class TProgramResources;

class TForm_PageLayout : public platform::TForm {
  Q_OBJECT
 public:
  // The renderer takes its folders from `res`; without it (tools, tests) from
  // the program and data folders.
  explicit TForm_PageLayout(const TProgramResources* res = nullptr, QWidget* parent = nullptr);

  // A new picture of a `Layout` element of the open scenario, at most
  // maxWidth x maxHeight; missing pictures are added to `missingFiles`.
  QImage RenderLayout(const platform::TXmlNode* layout, int maxWidth, int maxHeight, bool border,
                      QStringList* missingFiles);
  QImage RenderLayout(const TLayoutData& layout, int maxWidth, int maxHeight, bool border,
                      QStringList* missingFiles);
  void ReportMissingFile(const QString& path) { Renderer.ReportMissingFile(path); }
  QImage LoadPictureAt256(const QString& path) { return Renderer.LoadPictureAt256(path); }
  // Called by the layout list before it renders its layouts.
  void ResetWarnedTypes() { Renderer.ResetWarnedTypes(); }
  float ShadowOffsetScale() const { return Renderer.ShadowOffsetScale; }

  TLayoutRenderer Renderer;

 private:
  void TakeFolders();

  const TProgramResources* res_;
};

extern TForm_PageLayout* Form_PageLayout;

}  // namespace layoutplanner
