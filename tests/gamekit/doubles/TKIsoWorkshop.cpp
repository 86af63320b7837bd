/*
 * Double for the workshop view: create builds, autoreleases, names and reports the view like the
 * other view doubles, and the total product time is whatever the shared world doubles hold.
 */
#include "View/Iso/TKIsoWorkshop.h"
#include "gamekit/doubles/WorldDoubles.h"

#include "gamekit/doubles/TKIsoEntity.h"

namespace TillKeep {

TKIsoWorkshop* TKIsoWorkshop::create() {
  auto* view = new TKIsoWorkshop();
  view->init();
  view->autorelease();
  view->setClassName("TKIsoWorkshop");
  gamekit::noteViewCreated("TKIsoWorkshop");
  return view;
}
int TKIsoWorkshop::getAllProductTotalTime() {
  return gamekit::worldDoubles().workshopTotalTime;
}

}  // namespace TillKeep
