#pragma once
// FTP and e-mail profile files of the parameters dialog: lines of
// name=value, written UTF-8 with a byte-order mark and CR LF line ends, read
// with a byte-order mark or as windows-1250 (files of the Windows program).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace offerdesk {

using TProfileValues = QList<QPair<QString, QString>>;

// The lines of a profile file; false with `error` when it cannot be read.
// Each line gives one name at most, whatever the value after its "=" holds.
bool ReadProfileFile(const QString& path, QStringList& lines, QString* error);
// The text after the first "=" of the first line whose name equals `name`
// in any letter case; empty when there is none.
QString ProfileValue(const QStringList& lines, const QString& name);
// Writes the values in their order, leaving out names whose value is empty.
// `ownerOnly`: the file is readable by its owner alone (it holds a password).
// A value with a control character is refused (false, nothing written): a
// line break in it would end its line and give the rest to another name.
bool WriteProfileFile(const QString& path, const TProfileValues& values, bool ownerOnly, QString* error);

}  // namespace offerdesk
