/*
 * Builds an autoreleased TKUrlSprite, returning null and freeing it when init fails.
 */
#include "Ext/webimage/TKUrlSprite.h"

namespace TillKeep {

TKUrlSprite* TKUrlSprite::create() {
  TKUrlSprite* sprite = new TKUrlSprite();
  if (!sprite->init()) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

}  // namespace TillKeep
