/*
 * Keeps the customer program's settings in a dataset over table PARAMETRY and wraps ReadParamValue
 * and WriteParamValue in typed helpers. Booleans are stored as the text "1" or "0" and integers as
 * decimal text. The dataset uses the main window's transaction if both Form1 and its transaction
 * exist when this form is constructed.
 */
#include "offerdesk/Unit_parameters.h"

#include "offerdesk/Unit1.h"
#include "offerdesk/paramstore.h"
#include "platform/textutil.h"

namespace offerdesk {

TForm_Parameters* Form_Parameters = nullptr;

TForm_Parameters::TForm_Parameters(QWidget* parent) : platform::TForm(QStringLiteral("Form_Parameters"), 6000, parent) {
  Form_Parameters = this;
  SetCaption(QStringLiteral("Parameters"));
  SetPosition(platform::TPosition::ScreenCenter);
  sqlParametry = new platform::DataSet(nullptr, this);
  sqlParametry->setObjectName(QStringLiteral("sqlParametry"));
  SetUpParametryDataSet(*sqlParametry);
  // Without the main window the dataset has no transaction until SetTransaction hands one over.
  if (Form1 && Form1->IBTransaction1) SetTransaction(Form1->IBTransaction1);
}

TForm_Parameters::~TForm_Parameters() {
  if (Form_Parameters == this) Form_Parameters = nullptr;
}

void TForm_Parameters::SetTransaction(platform::Transaction* tr) { sqlParametry->SetTransaction(tr); }

QString TForm_Parameters::ReadParam(const QString& section, const QString& name, const QString& def, bool base64) {
  return ReadParamValue(*sqlParametry, section, name, def, base64);
}

bool TForm_Parameters::ReadParamBool(const QString& section, const QString& name, bool def) {
  // Only the exact text "1" reads as true; any other stored text, such as "true", reads as false.
  // The default goes in as "1" or "0", so a missing value gives def back.
  return ReadParam(section, name, def ? QStringLiteral("1") : QStringLiteral("0"), false) == u"1";
}

int TForm_Parameters::ReadParamInt(const QString& section, const QString& name, int def) {
  // A stored value that is not a whole number falls back to def; for example, "abc" with def 5
  // gives 5.
  return platform::StrToIntDef(ReadParam(section, name, QString::number(def), false), def);
}

void TForm_Parameters::WriteParam(const QString& section, const QString& name, const QString& value, bool base64) {
  WriteParamValue(*sqlParametry, section, name, value, base64);
}

void TForm_Parameters::WriteParamBool(const QString& section, const QString& name, bool value) {
  WriteParam(section, name, value ? QStringLiteral("1") : QStringLiteral("0"), false);
}

void TForm_Parameters::WriteParamInt(const QString& section, const QString& name, int value) {
  WriteParam(section, name, QString::number(value), false);
}

QString TForm_Parameters::GetParameter(const QString& section, const QString& name, const QString& def) {
  sqlParametry->Open();
  // The guard closes the dataset when ReadParam returns or throws, so every call that got past
  // Open leaves the dataset closed.
  struct CloseAfter {
    platform::DataSet* ds;
    ~CloseAfter() { ds->Close(); }
  } closeAfter{sqlParametry};
  return ReadParam(section, name, def, false);
}

}  // namespace offerdesk
