/*
 * Forwards a "showNpcTip" key to the guide girl on the map. checkAction returns true for a repeat
 * of the last argument, so the same key is not sent twice in a row.
 */
#include "NewTutorial/Action2/TKTAShowNpcTip.h"

#include "NewTutorial/TKNewbieNpc.h"

namespace TillKeep {

TKTAShowNpcTip* TKTAShowNpcTip::create() {
  auto* a = new TKTAShowNpcTip();
  a->init();
  a->autorelease();
  return a;
}

bool TKTAShowNpcTip::checkAction(std::string arg) {
  if (arg == lastArgs) return true;
  lastArgs = arg;
  return false;
}

void TKTAShowNpcTip::initData(std::string arg) { tipKey = arg; }

void TKTAShowNpcTip::enterAction() { showTip(tipKey); }

void TKTAShowNpcTip::showTip(std::string key) {
  if (TKNewbieNpc* girl = TKNewbieNpc::onMap()) girl->showTip(key);
}

}  // namespace TillKeep
