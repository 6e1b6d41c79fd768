/*
 * Builds and tears down the program's application object. Title, decoder limit and option
 * properties are set first. Then the shared resources are made, before the forms that keep
 * references to them. On exit the forms go first and the resources last, so no form outlives what
 * it refers to.
 */
#include "orderextractor/startup.h"

#include <QImageReader>
#include <QPointer>
#include <memory>

#include "common/Unit_funpublic.h"
#include "orderextractor/Unit1.h"
#include "orderextractor/depack/Unit_depack.h"
#include "orderextractor/Unit_options.h"
#include "orderextractor/depack/Unit_progress.h"
#include "orderextractor/resources.h"
#include "platform/ui/application.h"

namespace orderextractor {

namespace {
// Outlives every form: created before them, freed after them.
std::unique_ptr<TProgramResources> resources;
}  // namespace

void InitApplication() {
  platform::Application().SetTitle(QStringLiteral("Order Extractor"));
  // A two-page A3 spread at 300 dpi (7016 x 4961) and larger must decode.
  if (QImageReader::allocationLimit() < 1024) QImageReader::setAllocationLimit(1024);
  RegisterOptionsProperties();
}

void CreateForms() {
  auto& app = platform::Application();
  resources = std::make_unique<TProgramResources>();
  TProgramResources& res = *resources;
  auto* main = new TForm1(res);
  app.AddForm(main);
  // The progress form clears the main form's Busy flag when it ends; the QPointer turns this into
  // nothing once the main form has been freed.
  app.AddForm(new TForm_Progress([main = QPointer<TForm1>(main)] {
    if (main) main->Busy = false;
  }));
  app.AddForm(new TForm_Depack());
  app.AddForm(new TForm_Options(res));
  app.AddForm(new common::TFunPublic(QStringLiteral("FunPublic")));
}

void DestroyForms() {
  platform::Application().DestroyForms();
  // The application has freed these forms, so the global pointers are reset to null rather than
  // left pointing at freed objects.
  common::FunPublic = nullptr;
  Form_Options = nullptr;
  Form_Depack = nullptr;
  Form_Progress = nullptr;
  Form1 = nullptr;
  // Freed last, because the main and options forms held references to it.
  resources.reset();
}

}  // namespace orderextractor
