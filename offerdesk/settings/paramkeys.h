#pragma once
// The keys of PARAMETRY that the parameters dialog edits: one table gives
// each key's section, name, value form, default and control. Loading and
// saving walk it in its order, which is the order the customer program's
// settings have always been written in.
#include <QList>
#include <QMap>
#include <QString>

#include "platform/db/fbdb.h"

namespace offerdesk {

enum class TParamForm {
  Text,      // stored unchanged
  Base64,    // stored as base64 of the 8-bit text
  Flag,      // "1" / "0"
  Integer,   // decimal text
  Choice,    // one of two words, kept by a pair of radio buttons
  Html,      // label lines, each followed by CR LF
  Switches,  // the function switches FunkcjeOnOff/F%03d, one per list item
};

struct TParamKey {
  QString section;
  QString name;
  TParamForm form;
  QString def;      // the value taken when the row is missing
  QString control;  // the dialog control that shows the value
  QString word1;    // Choice: the word of the first radio button
  QString word2;    //         and of the second
};

// Every key in load and save order. The Switches row stands for all
// function switches at its place.
const QList<TParamKey>& ParamKeys();
const TParamKey* FindParamKey(const QString& section, const QString& name);

// "F%03d" of a function list line index.
QString SwitchKeyName(int lineIndex);

// The values as the dialog holds them, by "section/name":
//   Text, Base64: the text; Flag: "1" or "0"; Integer: decimal text;
//   Choice: the word, or any other text when neither button is set (it is
//   then written back as it was read); Html: the lines joined by CR LF, as
//   stored (a missing final CR LF is added on saving).
using TParamValues = QMap<QString, QString>;
QString ParamValueKey(const QString& section, const QString& name);

// Reads every key (and the switches of the given line indexes) from an open
// sqlParametry dataset.
TParamValues LoadParamValues(platform::DataSet& ds, const QList<int>& switchLines);

// The stored text of a value: flags and integers normalised, HTML texts with
// a CR LF after each line, base64 encoded where the key asks for it.
QString StoredParamText(const TParamKey& key, const QString& value);

// The first value the table cannot hold, as its "section/name"; empty when
// all fit. A value fits when its stored text has at most 256 characters,
// a one-line text (plain or base64) has no control character (below U+0020)
// and, for base64 keys, only characters up to U+00FF (others would turn into
// "?"). HTML texts keep their line breaks.
struct TParamFault {
  QString valueKey;   // "section/name"; empty for none
  bool badCharacter;  // else too long
};
TParamFault CheckParamValues(const TParamValues& values, const QList<int>& switchLines);

// Checks, then writes every key in table order, posting row by row; writes
// nothing when a value does not fit. Does not commit.
TParamFault SaveParamValues(platform::DataSet& ds, const TParamValues& values, const QList<int>& switchLines);

constexpr int kParamValueMax = 256;

// A one-line text: no control character (below U+0020). Texts that go into
// the customer program's commands, headers or a profile's lines must be one.
bool IsOneLineText(const QString& value);

}  // namespace offerdesk
