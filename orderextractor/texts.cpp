/*
 * Keeps the program's English wording for each numbered text, used when the language file lacks
 * that number. The table is built once and searched by number, and an unknown number gives an
 * empty string.
 */
#include "orderextractor/texts.h"

#include <QHash>

namespace orderextractor {

QString BuiltInText(int number) {
  // Built on the first call only. The %d and %s placeholders are kept as they are, for the caller
  // to fill.
  static const QHash<int, const char*> texts = {
      {1001, "Select the source folder"},
      {1002, "Select the destination folder"},
      {1003, "Depacking finished."},
      {1004, "Depacking stopped."},
      {1005, "Errors: %d"},
      {1006, "New folder"},
      {1007, "Folder name:"},
      {1008, "Delete %d selected item(s)?"},
      {1009, "Files and folders are deleted permanently, with their contents."},
      {1010, "Delete"},
      {1011, "Name of the multi-page PDF file:"},
      {1012, "Could not create the folder: %s"},
      {1013, "Could not delete: %s"},
      {1016, "Depack the selected files to full pages?"},
      {1017, "Only a plain file name, without a folder: \"%s\" was not taken."},
      {5002, "%s"},
      {5003, "Multi-page PDF: %s"},
      {5004, "Unknown picture format"},
      {5005, "Cannot read %s: %s"},
      {5006, "Not written %s: %s"},
      {5007, "%s: the order file ends before page %d of %d"},
      {5008, "output format %d is not 0, 1 or 2"},
      {5009, "%s: picture damaged (%s)"},
      {5010, "Multi-page PDF incomplete, holds only %d pages: %s"},
  };
  const auto it = texts.constFind(number);
  // Example: 1005 gives "Errors: %d"; 1014 is not in the table, so it gives an empty QString.
  return it == texts.constEnd() ? QString() : QString::fromUtf8(*it);
}

}  // namespace orderextractor
