#pragma once
// The dialog that imports the sheets of a customer's album file (".fol2")
// as the layouts of the open scenario. The conversion itself is in
// albumimport.h; this form asks, shows progress and reports.
#include <QString>

#include "layoutplanner/albumimport/albumimport.h"
#include "platform/ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace layoutplanner {

class TProgramResources;

class TForm_Import : public platform::TForm {
  Q_OBJECT
 public:
  // `res` gives the album folder and the settings file, `target` the open scenario.
  TForm_Import(TProgramResources& res, TImportTarget& target, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLineEdit* edSourceAlbum = nullptr;
  QToolButton* edSourceAlbumButton = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // text objects
  QCheckBox* CheckBox2 = nullptr;  // cliparts
  QCheckBox* CheckBox3 = nullptr;  // calendars
  QCheckBox* CheckBox4 = nullptr;  // frames, masks, photo effects
  QCheckBox* CheckBox5 = nullptr;  // shadows
  QCheckBox* CheckBox6 = nullptr;  // backgrounds
  QPushButton* btnImport = nullptr;
  QProgressBar* AdvSmoothProgressBar1 = nullptr;
  // The file dialog of edSourceAlbum.
  QString OpenDialog1InitialDir;

  void edSourceAlbumClickBtn();
  void edSourceAlbumChange();
  void UpdateImportButton();
  void btnImportClick();
  // Imports the album into the open scenario; false when it
  // failed (message 3004 shown, the scenario untouched).
  bool ImportAlbum(const QString& fileName);
  // The options the check boxes and the settings give.
  TImportOptions Options() const;

 protected:
  void FormShow() override;

 private:
  TProgramResources& res_;
  TImportTarget& target_;
};

extern TForm_Import* Form_Import;

}  // namespace layoutplanner
