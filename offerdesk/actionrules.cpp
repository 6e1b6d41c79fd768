#include "offerdesk/actionrules.h"

namespace offerdesk {

ActionStates ComputeActionStates(const ActionInputs& in) {
  ActionStates s;
  const bool connected = in.connected;
  s.aDBExport = s.aDBImport = connected;
  s.aMaterials = s.aParameters = s.aCustomerData = s.aInterface = s.aInstaller = connected;
  s.aDatabase = s.aDBSelect = true;

  // A panel's commands act only while its grid has the focus, so the
  // shortcuts the two panels share reach the focused one alone; none is
  // offered without the catalogue, whatever row a list still holds.
  const ListPosition& c = in.categories;
  const bool catRow = connected && c.focused && c.id != 0;
  s.aCategAdd = c.focused && connected;
  s.aCategDelete = s.aCategEdit = catRow;
  s.aCategUp = catRow && c.pos > 1;
  s.aCategDown = catRow && c.pos < c.count;
  s.aCategExport = s.aCategImport = false;

  const ListPosition& a = in.albums;
  const bool albRow = connected && a.focused && a.id != 0;
  s.aAlbumAdd = a.focused && connected && c.id != 0;
  s.aAlbumClone = s.aAlbumDelete = s.aAlbumEdit = albRow;
  s.aAlbumUp = albRow && a.pos > 1;
  s.aAlbumDown = albRow && a.pos < a.count;
  s.aAlbumExport = s.aAlbumImport = false;
  return s;
}

}  // namespace offerdesk
