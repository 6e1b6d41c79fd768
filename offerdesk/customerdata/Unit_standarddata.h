#pragma once
// The editor of the typed-value tables of the customer data, with the page
// that tests a table as the customer program shows it.
#include <functional>
#include <QColor>
#include <QPoint>
#include <QStringList>
#include <vector>

#include "common/colortext.h"
#include "platform/db/fbdb.h"
#include "platform/db/fbmodel.h"
#include "platform/ui/form.h"

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;

namespace offerdesk {

class TProgramResources;

class TFrame_Tabela;
class TStandardDataModel;

// The editor of a typed-value table: the rows with all their columns on the
// page "Editing", and the form as the customer program shows it on "Testing".
class TForm_StandardData : public platform::TForm {
  Q_OBJECT
 public:
  // Columns of DBG1's model (the row-number column is the vertical header).
  enum { colName = 0, colValue, colType, colMask, colMin, colMax, colDescription, colSymbol, colId, colKolej,
         colCount };

  // `runTranslator`: the main window's command that hands the texts to the
  // translator.
  TForm_StandardData(TProgramResources* res, std::function<void()> runTranslator, QWidget* parent = nullptr);
  ~TForm_StandardData() override;

  // The table edited (its name builds every statement) and whether its
  // SYMBOL column is shown.
  QString TableName;
  bool ShowSymbolColumn = true;
  bool Modified = false;
  QStringList HelpMaskLines;
  QColor GroupColor{221, 221, 221};
  QColor DisabledColor{238, 238, 238};
  QColor InvalidColor{255, 238, 238};

  QTabWidget* AdvPageControl1 = nullptr;
  QWidget* tsDataEdit = nullptr;
  QWidget* tsDataTest = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QMenu* popupDodaj = nullptr;
  QTableView* DBG1 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnAnuluj = nullptr;
  platform::DataSet* sqlDane = nullptr;
  platform::DataSet* sqlDane2 = nullptr;
  TStandardDataModel* dsDaneKlienta = nullptr;
  TFrame_Tabela* FTest = nullptr;

  QAction *aOk = nullptr, *aCancel = nullptr, *aAppend = nullptr, *aInsert = nullptr, *aDelete = nullptr,
          *aMoveUp = nullptr, *aMoveDown = nullptr, *aOpenData = nullptr, *aSaveData = nullptr,
          *aShowData = nullptr, *aTranslator = nullptr;

  void aOkExecute();
  void aCancelExecute();
  void aAppendExecute();
  void aInsertExecute();
  void aDeleteExecute();
  void aMoveUpExecute();
  void aMoveDownExecute();
  void aOpenDataExecute();
  void aSaveDataExecute();
  void aShowDataExecute();

  void UpdateActions();
  void StyleAllRows();
  // false when the dialog must stay open.
  bool AskSaveChanges();
  void ColorSelected(common::TArgb colour, const QString& key);
  void PickColor(int row);
  // The 1-based grid row of the current record (0 with none).
  int CurrentRowNumber() const;
  // Row state as the last styling found it.
  bool RowIsOn(int row) const;
  // A cell shown grey: read-only.
  bool IsCellLocked(int row, int column) const;
  QString CellText(int row, int column) const;
  void PageChanged(int index);

 protected:
  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose() override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TProgramResources* res_;
  std::function<void()> runTranslator_;
  friend class TStandardDataModel;
  friend class TStandardDataDelegate;
  QString Text(int number) const;
  bool Commit();
  void SetupGrid();
  void PostOrRestore();
  void GridClicked(const QModelIndex& index);
  std::vector<bool> rowOn_;
  QPoint lastMouse_;
};

extern TForm_StandardData* Form_StandardData;

}  // namespace offerdesk
