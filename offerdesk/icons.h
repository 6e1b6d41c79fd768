#pragma once
// The pictures of the main window's image lists, drawn in code so that no
// binary artwork has to be kept in step with the lists' order.
#include <QPixmap>

namespace offerdesk {

// Indexes into ImageList16 / ImageList16NA. The other forms address the
// lists by these numbers.
enum Icon16 : int {
  icoAdd = 0, icoDelete = 1, icoEdit = 2, icoUp = 3, icoDown = 4, icoOpen = 5, icoSave = 6,
  icoOK = 7, icoCancel = 8, icoClone = 9, icoExport = 10, icoImport = 11, icoDatabase = 12,
  icoTest = 13, icoRefresh = 14, icoNew = 15, icoSettings = 16, icoGroupHeader = 17,
  icoSelectAll = 18, icoInvertSelection = 19,
  icoCount16 = 20
};

// Indexes into ImageList32 / ImageList32NA (the main toolbar).
enum Icon32 : int {
  ico32Database = 0, ico32Materials = 1, ico32Parameters = 2, ico32CustomerData = 3,
  ico32Interface = 4, ico32Installer = 5,
  icoCount32 = 6
};

QPixmap DrawIcon16(int index);
QPixmap DrawIcon32(int index);

}  // namespace offerdesk
