#pragma once
// The look editor of the customer program: base style, a tree of the
// customer program's window kinds, a property grid of the selected element
// and the live preview pages borrowed from Form_Interface2.
#include <QPixmap>
#include <QSet>
#include <QTableWidget>
#include <QString>
#include <functional>
#include <memory>

#include "common/IniStrings.h"
#include "common/colortext.h"
#include "platform/ui/form.h"

class QAction;
class QComboBox;
class QFrame;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class DataSet;
class TCaptionPanel;
}  // namespace platform

namespace offerdesk {

class TProgramResources;

class TLookGridDelegate;

// The property grid; it tells whether a cell editor is open.
class TLookGrid : public QTableWidget {
  Q_OBJECT
 public:
  using QTableWidget::QTableWidget;
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
};

class TForm_Interface : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_Interface(TProgramResources* res, QWidget* parent = nullptr);
  ~TForm_Interface() override;

  // Grid columns.
  enum { colGroup = 0, colName = 1, colValue = 2, colType = 3 };

  // --- components -------------------------------------------------------------
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QAction *aOpen = nullptr, *aSave = nullptr, *aOk = nullptr, *aCancel = nullptr;
  QWidget* AdvPanel1 = nullptr;
  platform::TCaptionPanel* AdvPanel3 = nullptr;
  QComboBox* AdvOfficeComboBox1 = nullptr;  // base styles
  platform::TCaptionPanel* AdvPanel4 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QSplitter* AdvSplitter2 = nullptr;
  platform::TCaptionPanel* AdvPanel5 = nullptr;
  QComboBox* AdvOfficeComboBox2 = nullptr;  // object keys
  TLookGrid* SG1 = nullptr;
  QSplitter* AdvSplitter1 = nullptr;
  platform::TCaptionPanel* AdvPanel2 = nullptr;
  QFrame* AdvPanelHandle[8] = {};
  QWidget* Panel1 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnAnuluj = nullptr;
  platform::DataSet* sqlInterfejs = nullptr;
  platform::DataSet* sqlKlasy = nullptr;

  // --- state ------------------------------------------------------------------
  std::unique_ptr<common::TIniStrings> LookValues, LookTypes, LookEnums;
  QString CurrentLookKey;
  bool LookModified = false;
  // The load at show stopped at a row: OK would empty every row not read,
  // so only Cancel is left.
  bool LookLoadFailed = false;
  QPixmap GroupCollapsedPicture, GroupExpandedPicture;

  // --- look store ---------------------------------------------------------------
  void LoadLookEnums();
  // false when it stopped at an error (shown and logged).
  bool LoadLookFromDatabase();
  // false when it stopped at an error (shown and logged); nothing is committed here.
  bool SaveLookToDatabase();
  void AddMissingLookDefaults();
  void RemoveLinkCaptions();
  void ApplyStoredBaseStyle();
  void SelectBaseStyle(int style);
  void StoreBaseStyleFromPreview();
  void MergeLookValues(const QString& key, const QStringList& pairs);
  void aOpenExecute();
  // Takes out of an imported look the values the table cannot hold, names
  // them in one box and logs them.
  void RefuseImportedLongValues();
  void aSaveExecute();
  void AdvOfficeComboBox1CloseUp();

  // --- editor ---------------------------------------------------------------------
  void FillLookKeyList();
  void FillPropertyGrid();
  void SetColorSwatch(int row, const QString& value);
  void AddFontButton(int row);
  void MakeGroupRow(int row, const QString& name);
  void ToggleGroupRows(int row);
  void SetGroupPicture(int row);
  void ShowSelectionHandles(QObject* object);
  void LoadGroupPictures();
  bool ConfirmCloseLook();
  void ObiektX_OnClick(QObject* object);
  void AdvPanel2Click();
  void AdvPanel2Resize();
  void TreeView1Change(QTreeWidgetItem* node);
  void AdvOfficeComboBox2CloseUp();
  void aOkExecute();
  void aCancelExecute();
  // The OK path without closing: base style, rows, commit; false when
  // something failed (shown), the changes then stay for another try.
  bool SaveLook();

  // Grid events.
  void SG1_OnClickCell(int row, int col);
  void SG1_OnDblClick();
  // Checks an entered text for the row; may replace it by its normal form.
  bool SG1_OnCellValidate(int row, QString& value);
  // A new value the table cannot hold: refused with a message that names
  // the element and the property (true then); the row keeps its value.
  bool RefuseTooLongValue(int row, const QString& value);
  void SG1_OnEditCellDone(int row);
  void SG1_OnButtonClick(int row);
  // true when the key was handled.
  bool SG1_OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void ColorSelected(common::TArgb colour, const QString& name);

  // Cell texts (empty outside the grid).
  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  int CurrentRow() const;
  // Which cell button a row carries.
  enum class CellButton { None, Swatch, Font };
  CellButton ButtonOf(int row) const;
  QPixmap SwatchOf(int row) const;

  QString Text(int number) const;

 protected:
  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TProgramResources* res_;
  void BuildActions();
  void BuildLayout();
  void BuildGrid();
  // Keys a preview element carries.
  QSet<QString> PreviewKeys() const;
  void RemoveCellButtons();
  void Log(const QString& tag, const QString& message, bool show = false);
  void PreviewSampleLeave();
  void CloseWith(int result);

  TLookGridDelegate* delegate_ = nullptr;
};

extern TForm_Interface* Form_Interface;

// The font dialog the editor opens; tests replace it (true on OK, `font` then holds the choice).
extern std::function<bool(QWidget*, common::TFontSpec&)> LookFontDialogHook;

}  // namespace offerdesk
