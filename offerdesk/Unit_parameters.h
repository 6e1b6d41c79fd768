#pragma once
// The parameters dialog: the customer program's settings, kept in table
// PARAMETRY. The form lives for the whole run; its settings store is also
// used without the dialog (GetParameter).
#include <QString>

#include "platform/fbdb.h"
#include "platform/form.h"

namespace offerdesk {

class TForm_Parameters : public platform::TForm {
  Q_OBJECT
 public:
  // Sits on the main window's transaction when Form1 exists; tests and
  // start-up may hand another one over with SetTransaction.
  explicit TForm_Parameters(QWidget* parent = nullptr);
  ~TForm_Parameters() override;

  void SetTransaction(platform::Transaction* tr);

  // All rows of PARAMETRY; open while the dialog is shown.
  platform::DataSet* sqlParametry = nullptr;

  // The settings store. All but GetParameter expect sqlParametry to be open.
  QString ReadParam(const QString& section, const QString& name, const QString& def, bool base64);
  bool ReadParamBool(const QString& section, const QString& name, bool def);
  int ReadParamInt(const QString& section, const QString& name, int def);
  void WriteParam(const QString& section, const QString& name, const QString& value, bool base64);
  void WriteParamBool(const QString& section, const QString& name, bool value);
  void WriteParamInt(const QString& section, const QString& name, int value);
  // Reads one plain value without the dialog: opens the dataset for the call.
  QString GetParameter(const QString& section, const QString& name, const QString& def);
};

extern TForm_Parameters* Form_Parameters;

}  // namespace offerdesk
