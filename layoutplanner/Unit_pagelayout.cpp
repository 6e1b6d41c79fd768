/*
 * Renders a scenario layout into an image through the form's Renderer, after first handing the
 * renderer the folders its themes, frames, masks, effects, cliparts and calendars come from. Both
 * RenderLayout overloads call TakeFolders before every render, so the renderer always uses the
 * folders current at that moment. The overload that takes an XML node converts it with
 * ReadLayoutData and then follows the data path. When a list is passed, missing files are reported
 * through it.
 */
#include "layoutplanner/Unit_pagelayout.h"

#include "layoutplanner/Unit1.h"
#include "platform/folders.h"

namespace layoutplanner {

TForm_PageLayout* Form_PageLayout = nullptr;

TForm_PageLayout::TForm_PageLayout(QWidget* parent) : platform::TForm(QStringLiteral("Form_PageLayout"), 0, parent) {
  // Each construction replaces the global pointer, so other code reaches the most recently built
  // form.
  Form_PageLayout = this;
  SetCaption(QStringLiteral("Form_PageLayout"));
}

// The main window's folders; without it (tools, tests) the same folders
// derived from the program and data folders.
void TForm_PageLayout::TakeFolders() {
  TRenderFolders f;
  if (Form1) {
    f.ProgramDir = Form1->ProgramDir;
    f.ThemesDir = Form1->ThemesDir;
    f.FramesDir = Form1->FramesDir;
    f.MasksDir = Form1->MasksDir;
    f.EffectsDir = Form1->EffectsDir;
    f.ClipartsDir = Form1->ClipartsDir;
    f.CalendarsDir = Form1->CalendarsDir;
    f.DataDir = Form1->DataFolder;
    Renderer.SetFolders(f);
    return;
  }
  f.ProgramDir = platform::ProgramFolder();
  const QString data = platform::DataFolder();
  // The subfolder names are appended directly to the data folder, so these paths are only
  // subfolders when DataFolder ends with a separator. For example, ".../data/" gives
  // ".../data/Themes/".
  f.ThemesDir = data + QStringLiteral("Themes/");
  f.FramesDir = data + QStringLiteral("Frames/");
  f.MasksDir = data + QStringLiteral("Masks/");
  f.EffectsDir = data + QStringLiteral("Effects/");
  f.ClipartsDir = data + QStringLiteral("Cliparts/");
  f.CalendarsDir = data + QStringLiteral("Calendars/");
  f.DataDir = data;
  Renderer.SetFolders(f);
}

QImage TForm_PageLayout::RenderLayout(const platform::TXmlNode* layout, int maxWidth, int maxHeight, bool border,
                                      QStringList* missingFiles) {
  return RenderLayout(ReadLayoutData(layout), maxWidth, maxHeight, border, missingFiles);
}

QImage TForm_PageLayout::RenderLayout(const TLayoutData& layout, int maxWidth, int maxHeight, bool border,
                                      QStringList* missingFiles) {
  // The folders are taken again on each render rather than once, so a change in the main window's
  // folders applies to the next image.
  TakeFolders();
  return Renderer.RenderLayout(layout, maxWidth, maxHeight, border, missingFiles);
}

}  // namespace layoutplanner
