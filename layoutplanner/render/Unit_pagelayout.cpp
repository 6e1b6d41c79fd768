/*
 * Holds one TLayoutRenderer in a form that makes itself the global Form_PageLayout. Each
 * RenderLayout call first hands the renderer its folders through TakeFolders, then draws. The XML
 * overload converts the node with ReadLayoutData and then takes the same path.
 */
#include "layoutplanner/render/Unit_pagelayout.h"

#include "layoutplanner/resources.h"
#include "platform/text/folders.h"

namespace layoutplanner {

TForm_PageLayout* Form_PageLayout = nullptr;

TForm_PageLayout::TForm_PageLayout(const TProgramResources* res, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_PageLayout"), 0, parent), res_(res) {
  Form_PageLayout = this;
  SetCaption(QStringLiteral("Form_PageLayout"));
}

// The program's folders, read at every drawing (they may change while it
// runs); without them the same folders derived from the program and data
// folders.
void TForm_PageLayout::TakeFolders() {
  TRenderFolders f;
  if (res_) {
    f.ProgramDir = res_->ProgramDir;
    f.ThemesDir = res_->ThemesDir;
    f.FramesDir = res_->FramesDir;
    f.MasksDir = res_->MasksDir;
    f.EffectsDir = res_->EffectsDir;
    f.ClipartsDir = res_->ClipartsDir;
    f.CalendarsDir = res_->CalendarsDir;
    // The data folder comes from res_->DataFolder, the one field whose name differs from its
    // target.
    f.DataDir = res_->DataFolder;
    // Returns here so the fallback below does not replace these folders.
    Renderer.SetFolders(f);
    return;
  }
  Renderer.SetFolders(TRenderFolders::Under(platform::ProgramFolder(), platform::DataFolder()));
}

QImage TForm_PageLayout::RenderLayout(const platform::TXmlNode* layout, int maxWidth, int maxHeight, bool border,
                                      QStringList* missingFiles) {
  return RenderLayout(ReadLayoutData(layout), maxWidth, maxHeight, border, missingFiles);
}

QImage TForm_PageLayout::RenderLayout(const TLayoutData& layout, int maxWidth, int maxHeight, bool border,
                                      QStringList* missingFiles) {
  TakeFolders();
  // The renderer's own cache and warning state carry over from call to call.
  return Renderer.RenderLayout(layout, maxWidth, maxHeight, border, missingFiles);
}

}  // namespace layoutplanner
