#pragma once
// The list of cover materials (table SKORY) and its commands.
#include <QStringList>

#include "platform/ui/form.h"

class QAction;
class QLabel;
class QSplitter;
class QToolBar;
class QWidget;

namespace platform {
class DataSet;
class DataSetModel;
class TDBGrid;
}  // namespace platform

namespace offerdesk {

class TProgramResources;

// The list of cover materials (table SKORY), shown modally from the main
// window's toolbar; its add and edit commands open Form_MaterialsEdit.
class TForm_Materials : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_Materials(TProgramResources* res, QWidget* parent = nullptr);
  ~TForm_Materials() override;

  QToolBar* ToolBar1 = nullptr;
  platform::TDBGrid* DBAdvGrid1 = nullptr;
  QSplitter* AdvSplitter1 = nullptr;
  QWidget* AdvPanel1 = nullptr;
  QLabel* DBAdvGDIPPicture1 = nullptr;  // the current row's sample
  QObject* ActionList1 = nullptr;
  QAction *aAdd = nullptr, *aDelete = nullptr, *aEdit = nullptr, *aMoveUp = nullptr, *aMoveDown = nullptr;
  platform::DataSet* sqlMaterialy = nullptr;
  platform::DataSetModel* dsMaterialy = nullptr;

  // The display names of the arrangements "K" and others, from the editor's option group.
  QStringList ArrangementCaptions;

  void aAddExecute();
  void aDeleteExecute();
  void aEditExecute();
  void aMoveUpExecute();
  void aMoveDownExecute();
  void sqlMaterialyAfterScroll();
  void DBAdvGrid1DblClickCell(int row, int column);
  void DBAdvGrid1GetDisplText(int column, int row, QString& value);
  void UpdateMaterialActions();
  // Shows the current row's sample centred in the picture panel.
  void ShowSample();

 protected:
  void FormShow() override;
  void FormClose() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  TProgramResources* res_;
  // The moves: a row another workstation deleted meanwhile is said, not moved.
  void MoveBy(int delta);
};

extern TForm_Materials* Form_Materials;

}  // namespace offerdesk
