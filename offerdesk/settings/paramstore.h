#pragma once
// The settings store over table PARAMETRY: rows of section, name and value,
// a value optionally held as base64 of its 8-bit text. The parameters dialog
// owns the dataset; these routines work on any dataset set up by
// SetUpParametryDataSet.
#include <QByteArray>
#include <QString>

#include "platform/db/fbdb.h"

namespace offerdesk {

// One byte per UTF-16 code unit: U+0000..U+00FF keep their value, anything
// else becomes "?".
QByteArray TextToBytes8(const QString& text);
QString Bytes8ToText(const QByteArray& bytes);

// Standard base64 of the 8-bit bytes, one line; "" stays "".
QString EncodeBase64Value(const QString& text);
// Never fails: trailing characters short of a group of four are ignored and a
// character outside the alphabet counts as 0 bits.
QString DecodeBase64Value(const QString& stored);

// The statements and the key generator of dataset sqlParametry.
void SetUpParametryDataSet(platform::DataSet& ds);

// Exact, case-sensitive search for the first row of the pair; moves there.
bool LocateParam(platform::DataSet& ds, const QString& section, const QString& name);
// The value of the pair, or `def`; with base64 whichever of them is decoded.
QString ReadParamValue(platform::DataSet& ds, const QString& section, const QString& name, const QString& def,
                       bool base64);
// Updates the pair's row or appends one, and posts it (no commit).
void WriteParamValue(platform::DataSet& ds, const QString& section, const QString& name, const QString& value,
                     bool base64);

}  // namespace offerdesk
