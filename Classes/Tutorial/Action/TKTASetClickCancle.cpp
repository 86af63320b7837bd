/*
 * Stores one click-permission entry and writes it to the tutorial config on entry, then forgets
 * it, so afterwards checkAction matches only an empty argument.
 */
#include "Tutorial/Action/TKTASetClickCancle.h"

#include "Controller/TKTAConfig.h"

namespace TillKeep {

TKTASetClickCancle* TKTASetClickCancle::create() {
  auto* a = new TKTASetClickCancle();
  a->init();
  a->autorelease();
  return a;
}

bool TKTASetClickCancle::checkAction(std::string arg) { return arg == args; }

void TKTASetClickCancle::initData(std::string arg) { args = arg; }

void TKTASetClickCancle::enterAction() {
  TKTAConfig::shared()->setAction(args);
  args.clear();
}

}  // namespace TillKeep
