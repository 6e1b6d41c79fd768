/*
 * Checks which menu and panel commands are enabled. The pure rule ComputeActionStates is tested
 * against tables of focus, list position and connection state, and Form1's actions are checked
 * after UpdateActions with no database connection. The helpers flatten one panel's states into a
 * string of 0s and 1s so each table row states every command at once.
 */
#include "od_fixture.h"

#include <QAction>

#include "offerdesk/actionrules.h"

using namespace odtest;
using offerdesk::ActionInputs;
using offerdesk::ActionStates;
using offerdesk::ComputeActionStates;
using offerdesk::ListPosition;

namespace {

// The states of one panel's commands, in a fixed order, for compact tables.
QString Categ(const ActionStates& s) {
  // The digits follow the order Add, Delete, Edit, Up, Down, Export, Import, which is the order of
  // the categ column in the table.
  QString r;
  for (bool b : {s.aCategAdd, s.aCategDelete, s.aCategEdit, s.aCategUp, s.aCategDown, s.aCategExport,
                 s.aCategImport})
    r += b ? '1' : '0';
  return r;
}
QString Album(const ActionStates& s) {
  QString r;
  for (bool b : {s.aAlbumAdd, s.aAlbumClone, s.aAlbumDelete, s.aAlbumEdit, s.aAlbumUp, s.aAlbumDown,
                 s.aAlbumExport, s.aAlbumImport})
    r += b ? '1' : '0';
  return r;
}

// One table row: the connection flag, the category and album list positions, and the expected
// strings for both panels.
struct Case {
  const char* what;
  bool connected;
  ListPosition cat, alb;
  const char* categ;  // Add Delete Edit Up Down Export Import
  const char* album;  // Add Clone Delete Edit Up Down Export Import
};

}  // namespace

// In these rows Up is off on the first row and Down on the last. Export and Import stay off
// throughout. Without a connection every panel command is off, and an empty focused list still
// allows Add.
TEST(ActionRules, PanelCommandsFollowFocusRowAndPosition) {
  const Case cases[] = {
      {"nothing focused", true, {false, 5, 2, 3}, {false, 9, 2, 3}, "0000000", "00000000"},
      {"category grid, middle row", true, {true, 5, 2, 3}, {false, 9, 2, 3}, "1111100", "00000000"},
      {"category grid, first row", true, {true, 5, 1, 3}, {}, "1110100", "00000000"},
      {"category grid, last row", true, {true, 5, 3, 3}, {}, "1111000", "00000000"},
      {"category grid, only row", true, {true, 5, 1, 1}, {}, "1110000", "00000000"},
      {"category grid, empty list", true, {true, 0, 0, 0}, {}, "1000000", "00000000"},
      {"category grid, not connected", false, {true, 0, 0, 0}, {}, "0000000", "00000000"},
      {"album grid, middle row", true, {false, 5, 1, 1}, {true, 9, 2, 3}, "0000000", "11111100"},
      {"album grid, first row", true, {false, 5, 1, 1}, {true, 9, 1, 3}, "0000000", "11110100"},
      {"album grid, last row", true, {false, 5, 1, 1}, {true, 9, 3, 3}, "0000000", "11111000"},
      {"album grid, no albums", true, {false, 5, 1, 1}, {true, 0, 0, 0}, "0000000", "10000000"},
      {"album grid, no category", true, {false, 0, 0, 0}, {true, 0, 0, 0}, "0000000", "00000000"},
      {"category grid, rows left, not connected", false, {true, 5, 2, 3}, {}, "0000000", "00000000"},
      {"album grid, not connected", false, {false, 5, 1, 1}, {true, 9, 2, 3}, "0000000", "00000000"},
  };
  // Each row builds the inputs from the table and compares both panels; the row's description
  // labels any failure.
  for (const Case& c : cases) {
    const ActionStates s = ComputeActionStates(ActionInputs{c.connected, c.cat, c.alb});
    EXPECT_EQ(Categ(s), QString(c.categ)) << c.what;
    EXPECT_EQ(Album(s), QString(c.album)) << c.what;
  }
}

// Every database command except aDatabase and aDBSelect follows the connection flag exactly; those
// two stay enabled in both states.
TEST(ActionRules, DatabaseCommandsFollowTheConnection) {
  for (bool connected : {false, true}) {
    const ActionStates s = ComputeActionStates(ActionInputs{connected, {}, {}});
    for (bool b : {s.aDBExport, s.aDBImport, s.aMaterials, s.aParameters, s.aCustomerData, s.aInterface,
                   s.aInstaller})
      EXPECT_EQ(b, connected);
    EXPECT_TRUE(s.aDatabase);
    EXPECT_TRUE(s.aDBSelect);
  }
}

// CreateForms must run before Form1 is used. The fixture provides no database connection, so
// UpdateActions should leave only the database menu and its select command enabled.
TEST_F(OfferDeskTest, UpdateActionsWithoutConnection) {
  offerdesk::CreateForms();
  offerdesk::Form1->UpdateActions();
  auto* f = offerdesk::Form1;
  for (QAction* a : {f->aDBExport, f->aDBImport, f->aMaterials, f->aParameters, f->aCustomerData,
                     f->aInterface, f->aInstaller, f->aCategAdd, f->aAlbumAdd})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_TRUE(f->aDatabase->isEnabled());
  EXPECT_TRUE(f->aDBSelect->isEnabled());
}
