#pragma once
// Which of the main window's actions are available, from the state of the
// connection and of the two catalogue panels. Kept free of widgets so the
// rule can be checked case by case.

namespace offerdesk {

// The current row of one catalogue list.
struct ListPosition {
  bool focused = false;  // the list's grid has the input focus
  int id = 0;            // ID of the current row, 0 without one
  int pos = 0;           // its KOLEJ
  int count = 0;         // rows in the list
};

struct ActionInputs {
  bool connected = false;
  ListPosition categories;
  ListPosition albums;
};

struct ActionStates {
  bool aDBExport = false, aDBImport = false, aDBSelect = true, aDatabase = true;
  bool aMaterials = false, aParameters = false, aCustomerData = false, aInterface = false,
       aInstaller = false;
  bool aCategAdd = false, aCategDelete = false, aCategEdit = false, aCategUp = false,
       aCategDown = false, aCategExport = false, aCategImport = false;
  bool aAlbumAdd = false, aAlbumClone = false, aAlbumDelete = false, aAlbumEdit = false,
       aAlbumUp = false, aAlbumDown = false, aAlbumExport = false, aAlbumImport = false;
};

ActionStates ComputeActionStates(const ActionInputs& in);

}  // namespace offerdesk
