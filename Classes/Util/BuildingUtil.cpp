/*
 * Plays the reward and input animations of collecting from or feeding map objects, and highlights
 * or decorates those objects. buildingCollect turns a reward dictionary of count strings into one
 * flight per recognised key, starting from a given point, the object's cell in world space, or the
 * screen centre. It hands packaged items to processPackageReward, which can also apply the counts
 * to session and player and open the matching storage panel. buildingInput sinks the first input
 * item into the object's centre cell, and buildingHighlighted tints its skin. addHelperHead and
 * addHelpSign attach a friend's head and a sign sprite to a layer.
 */
#include "Util/BuildingUtil.h"

#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWorldCupController.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPastureAnimal.h"
#include "Model/TKPet.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Map/TKMap.h"
#include "Ext/TKTextureController.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Widget/TKSkeletonNode.h"
#include "spine/CCSkeletonAnimation.h"

using engine2d::CCArray;
using engine2d::CCCallFuncND;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCString;

namespace TillKeep {

namespace {

// Passed as the last argument of every reward flight.
constexpr int kLootLayer = 2500;
constexpr int kCharmItem = 100037;

// Ticket ids fly to the "ticket" HUD target instead of "storage".
bool isTicket(int itemId) {
  return itemId == 100026 || itemId == 100027 || itemId == 100028 || itemId == 100030 ||
         itemId == 100041;
}

void playSound(const char* name) { TKAudioEngine::shared()->playEffect(name, false); }

// One reward flight of the collect flow: flight type 1 unless given, the
// loot layer, the caller's callback.
struct Flight {
  CCPoint from;
  CCCallFuncND* callback;

  // fraction, halfScale, hudKey, count and tag go to UIUtil::playRewardAni unchanged; the sound,
  // when given, starts with the flight.
  void fly(const std::string& image, float fraction, float halfScale, const char* hudKey,
           int count, int tag, const char* sound, int type = 1) const {
    UIUtil::playRewardAni(from, type, fraction, image.c_str(), halfScale, 1, hudKey, count, tag,
                          callback, kLootLayer);
    if (sound != nullptr) {
      playSound(sound);
    }
  }
};

CCString* textOf(CCDictionary* dict, const char* key) {
  return dynamic_cast<CCString*>(dict->objectForKey(key));
}

// The "grid" size of the first row the model has, as stored; false when it
// has none of the three.
bool rowGrid(TKEntity* model, int& width, int& height) {
  // Precedence is building row, then garbage row, then activity-garbage row; a model with several
  // rows uses the first.
  if (model->buildingRow != nullptr) {
    width = model->buildingRow->gridWidth, height = model->buildingRow->gridHeight;
  } else if (model->garbageRow != nullptr) {
    width = model->garbageRow->gridWidth, height = model->garbageRow->gridHeight;
  } else if (model->activityGarbageRow != nullptr) {
    width = model->activityGarbageRow->gridWidth, height = model->activityGarbageRow->gridHeight;
  } else {
    return false;
  }
  return true;
}

bool animalGrid(TKEntity* model, int& width, int& height) {
  TKAnimalDefault* row = nullptr;
  // Only pets and pasture animals are checked; any other model, or a null animal row, gives false.
  if (auto* pet = dynamic_cast<TKPet*>(model)) {
    row = pet->animalRow;
  } else if (auto* animal = dynamic_cast<TKPastureAnimal*>(model)) {
    row = animal->animalRow;
  }
  if (row == nullptr) {
    return false;
  }
  width = row->gridWidth, height = row->gridHeight;
  return true;
}

// Lights up (or restores) a skeleton node's animation, its child 110.
void lightSkeleton(CCNode* skeletonNode, bool on) {
  auto* animation = dynamic_cast<spine::CCSkeletonAnimation*>(
      skeletonNode->getChildByTag(TKSkeletonNode::kSkeletonTag));
  if (animation == nullptr) {
    return;
  }
  if (on) {
    CommUtil::highlightedSprite(animation);
  } else {
    CommUtil::enableSprite(animation);
  }
}

}  // namespace

void BuildingUtil::getStartPosition(TKIsoEntity* view, CCPoint& result, CCPoint given) {
  // A non-zero point wins; (0,0) means "not given", so a start exactly at the origin cannot be
  // requested.
  if (!given.equals(CCPoint(0, 0))) {
    result = given;
    return;
  }
  if (view != nullptr && view->getModel() != nullptr && view->getParent() != nullptr) {
    TKEntity* model = view->getModel();
    // The object's cell is converted to OpenGL coordinates within its parent and then to world
    // space.
    result = view->getParent()->convertToWorldSpace(TKMap::gridToOpengl(model->isoX, model->isoY));
    return;
  }
  // Without a placed object, flights start at the design centre, for example (568, 320) for
  // 1136x640.
  const engine2d::CCSize design =
      engine2d::CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
  result = CCPoint(design.width / 2, design.height / 2);
}

void BuildingUtil::buildingCollect(TKIsoEntity* view, CCDictionary* rewards,
                                   CCCallFuncND* callback, bool applyPackage, CCPoint start) {
  CCPoint from;
  getStartPosition(view, from, start);
  // The start point is computed even when rewards is null, and then nothing flies.
  if (rewards == nullptr) {
    return;
  }
  rewards->retain();
  const Flight flight{from, callback};
  // A key counts as present when its value is a string, and its intValue is the count; otherwise n
  // becomes 0.
  auto amount = [rewards](const char* key, int& n) {
    CCString* text = textOf(rewards, key);
    n = text != nullptr ? text->intValue() : 0;
    return text != nullptr;
  };
  int n = 0;
  // exp, visitEnerge, energy, charm and giftcard skip a zero count; coin, football, redCard,
  // points and trainScore fly whatever their count.
  if (amount("exp", n) && n != 0) {
    flight.fly("100022.png", 0.1f, 0.4f, "exp", n, UIUtil::flightTag(100022, n), "LootPickup");
  }
  if (amount("coin", n)) {
    flight.fly("100021.png", 1.65f, 0.4f, "coin", n, UIUtil::flightTag(100021, n), "LootPickupCoin");
  }
  // football flies only while bExistWorldCupII() holds.
  if (amount("football", n) && TKWorldCupController::shared()->bExistWorldCupII()) {
    flight.fly("100040.png", 1.65f, 0.4f, "football", n, UIUtil::flightTag(100040, n), "LootPickupCoin");
  }
  if (amount("redCard", n)) {
    flight.fly("100039.png", 1.65f, 0.4f, "redCard", n, UIUtil::flightTag(100039, n), nullptr);
  }
  if (amount("points", n)) {
    // The reward key is "points", but the HUD target is "point".
    flight.fly("100020.png", 1.65f, 0.4f, "point", n, UIUtil::flightTag(100020, n), "LootPickup");
  }
  // Package items are handed on with the same start point and callback.
  if (dynamic_cast<CCDictionary*>(rewards->objectForKey("packageReward")) != nullptr) {
    processPackageReward(from, rewards, callback, applyPackage);
  }
  if (auto* decorations = dynamic_cast<CCDictionary*>(rewards->objectForKey("decoration"))) {
    // Only the first element in iteration order is used; the loop breaks at once.
    CCDictElement* first = nullptr;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(decorations, element) {
      first = element;
      break;
    }
    auto* count = first != nullptr ? dynamic_cast<CCString*>(first->getObject()) : nullptr;
    if (count != nullptr) {
      const std::string idText = first->getStrKey();
      const int id = TKModelRows::atoiText(idText.c_str());
      const int n = count->intValue();
      TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
      // The player record is updated before the in_store == -1 check reads the owned count.
      player->recoverDecoration(id, 0);
      TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(id);
      if (row != nullptr && row->in_store == -1 && player->getDecorationInOwnCount(id) >= 1) {
        if (ShopUI* shop = ShopUI::shared()) shop->refreshItemData();
      }
      // Decorations use flight type 2, a zero fraction, and the "shop" HUD target.
      flight.fly(idText + ".png", 0.0f, 0.5f, "shop", n, UIUtil::flightTag(id, n), "LootPickup", 2);
    }
  }
  if (amount("trainScore", n)) {
    flight.fly("100029.png", 1.65f, 0.5f, "storage", n, UIUtil::flightTag(100029, n), "LootPickup");
    // trainScore also opens the storage layer with zero counts.
    Gui::shared()->showStorageLayer("trainScore", 0, 0);
  }
  if (amount("visitEnerge", n) && n != 0) {
    flight.fly("100034.png", 0.1f, 0.5f, "visitEnerge", n, UIUtil::flightTag(100034, n), "LootPickup");
  }
  if (amount("energy", n) && n != 0) {
    flight.fly("100034.png", 0.1f, 0.5f, "visitEnerge", n, UIUtil::flightTag(100034, n), "LootPickup");
  }
  if (amount("charm", n) && n != 0) {
    flight.fly("100037.png", 0.1f, 0.5f, "charm", n, UIUtil::flightTag(100037, n), "LootPickup");
  }
  if (amount("giftcard", n) && n != 0) {
    flight.fly("100036.png", 0.1f, 0.5f, "giftcard", n, UIUtil::flightTag(100036, n), "LootPickup");
  }
  // Only counts 1 to 5 fly, each as a single item whose image carries the count: 3 gives
  // "eastereF3.png" and flightTag(3000, 3).
  if (amount("easteractreward", n) && n >= 1 && n <= 5) {
    flight.fly("eastereF" + std::to_string(n) + ".png", 0.1f, 0.5f, "easteractreward", 1,
               UIUtil::flightTag(3000, n), "LootPickup");
  }
  rewards->release();
}

void BuildingUtil::processPackageReward(const CCPoint& start, CCDictionary* rewards,
                                        CCCallFuncND* callback, bool apply) {
  auto* items =
      rewards != nullptr ? dynamic_cast<CCDictionary*>(rewards->objectForKey("packageReward"))
                         : nullptr;
  if (items != nullptr) {
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
    const Flight flight{start, callback};
    // Reads the head of a queue as an int; an empty, missing or non-integer queue gives 0.
    auto front = [](CCArray* queue) {
      auto* value = queue != nullptr && queue->count() > 0
                        ? dynamic_cast<engine2d::CCInteger*>(queue->objectAtIndex(0))
                        : nullptr;
      return value != nullptr ? value->getValue() : 0;
    };
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(items, element) {
      auto* count = dynamic_cast<CCString*>(element->getObject());
      if (count == nullptr) {
        continue;
      }
      const std::string idText = element->getStrKey();
      const int id = TKModelRows::atoiText(idText.c_str());
      const int n = count->intValue();
      TKItemDefault* row = TKModelRows::item(id);
      const std::string type = row != nullptr ? row->type : std::string();
      // With apply, the session's current crop or machine item count is queued before the package
      // count is added, so the queued value is the count before this item.
      if (apply) {
        if (type == "crop") {
          session->cropTotalQueue->addObject(engine2d::CCInteger::create(session->getCropItemNum()));
        } else if (type == "machine") {
          session->materialTotalQueue->addObject(
              engine2d::CCInteger::create(session->getMaterialItemNum()));
        }
        // The charm id goes to the player's charm total instead of the package; if it has no item
        // row, it goes to the package like any other id.
        if (row != nullptr && id == kCharmItem) {
          player->updatePlayerCharm(n);
        } else {
          session->updatePackageItemCountById(idText, n);
        }
      }
      // Items without a row open no storage panel but still fly.
      if (row != nullptr) {
        if (type == "crop") {
          // The panel shows the queue's oldest entry against the player's capacity.
          Gui::shared()->showStorageLayer(type, front(session->cropTotalQueue), player->seedMax);
        } else if (type == "machine") {
          Gui::shared()->showStorageLayer(type, front(session->materialTotalQueue),
                                          player->materialMax);
        } else {
          Gui::shared()->showStorageLayer(type, 0, 0);
        }
      }
      flight.fly(idText + ".png", 0.5f, 0.6f, isTicket(id) ? "ticket" : "storage", n, UIUtil::flightTag(id, n),
                 nullptr);
    }
  }
  // The pickup sound plays once per call, even when there are no package items.
  playSound("LootPickup");
}

void BuildingUtil::buildingInput(TKIsoEntity* view, CCArray* inputs, CCCallFuncND* callback) {
  if (view == nullptr) {
    return;
  }
  // Starts at the node position and is replaced by the centre cell when a grid size is known. A
  // 3x2 object at (10,20) ends at cell (11,21) by integer halving.
  CCPoint end = view->getPosition();
  if (TKEntity* model = view->getModel()) {
    int width = 0;
    int height = 0;
    if (rowGrid(model, width, height) || animalGrid(model, width, height)) {
      end = TKMap::gridToOpengl(model->isoX + width / 2, model->isoY + height / 2);
    }
  }
  // Without a parent there is no world transform, so nothing plays.
  if (view->getParent() == nullptr) {
    return;
  }
  end = view->getParent()->convertToWorldSpace(end);
  auto* first = inputs != nullptr && inputs->count() > 0
                    ? dynamic_cast<CCString*>(inputs->objectAtIndex(0))
                    : nullptr;
  if (first == nullptr) {
    return;
  }
  std::vector<std::string> parts;
  // Input text "123:4" gives id 123, count 4 and image "123.png"; only the first input is used.
  CommUtil::splitStr(first->getCString(), ":", parts);
  if (parts.size() < 2) {
    return;  // no count: nothing to sink
  }
  const int id = TKModelRows::atoiText(parts[0].c_str());
  const int count = TKModelRows::atoiText(parts[1].c_str());
  UIUtil::playInputAni(end, (parts[0] + ".png").c_str(), callback, 0.5f, UIUtil::flightTag(id, count), count);
}

void BuildingUtil::buildingHighlighted(bool on, TKIsoEntity* view) {
  CCNode* skin = view != nullptr ? view->getSkin() : nullptr;
  if (skin == nullptr) {
    return;
  }
  // A skeleton skin is lit directly, and its children are still scanned afterwards.
  if (dynamic_cast<TKSkeletonNode*>(skin) != nullptr) {
    lightSkeleton(skin, on);
  }
  CCArray* children = skin->getChildren();
  const unsigned int count = children != nullptr ? children->count() : 0;
  // Only the first child that is a skeleton node or a sprite is changed; the scan also stops at a
  // null child.
  for (unsigned int i = 0; i < count; ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (child == nullptr) {
      break;
    }
    if (dynamic_cast<TKSkeletonNode*>(child) != nullptr) {
      lightSkeleton(child, on);
      break;
    }
    if (auto* sprite = dynamic_cast<engine2d::CCSprite*>(child)) {
      if (on) {
        CommUtil::highlightedSprite(sprite);
      } else {
        CommUtil::enableSprite(sprite);
      }
      break;
    }
  }
}

void BuildingUtil::addHelperHead(CCNode* layer, TKHeadImgNode*& headNode, int uid,
                                 const CCPoint& centre) {
  // The picture child of a friend image node.
  const int kHeadPictureTag = 100;
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  if (layer == nullptr || session == nullptr) return;
  CCNode* head = session->createFriendImgNode(uid);
  if (head == nullptr) return;
  // The head node is made and retained once; the caller's pointer keeps it and is reused on later
  // calls.
  if (headNode == nullptr) {
    headNode = TKHeadImgNode::create();
    CC_SAFE_RETAIN(headNode);
  }
  // The friend image's picture child is passed to initFriendCellHeadImg together with the uid.
  if (auto* picture = dynamic_cast<engine2d::CCSprite*>(head->getChildByTag(kHeadPictureTag))) {
    headNode->initFriendCellHeadImg(picture, uid, 1.0f);
  }
  head->setPosition(centre);
  head->setScale(0.6f);
  layer->addChild(head);
}

void BuildingUtil::addHelpSign(CCNode* layer, const std::string& name, const CCPoint& at) {
  if (layer == nullptr) return;
  engine2d::CCSprite* sign =
      TKTextureController::shared()->createSpriteTryFromSheet((name + ".png").c_str());
  if (sign == nullptr) return;
  // Anchored at its top-left corner, so `at` places that corner.
  sign->setAnchorPoint(CCPoint(0, 1));
  sign->setScale(1.0f);
  sign->setPosition(at);
  layer->addChild(sign);
}

}  // namespace TillKeep
