/*
 * Builds the node that follows the finger while a tool from the tap menu is dragged, and keeps its
 * information box inside the window. makeCursor chooses by tool kind between a plain icon, an icon
 * with a count badge (createCountInfoNode), and, for workshop products, an icon with a box of
 * materials and production time (createMakeInfoNode). createMakeInfoNode hands over to
 * makeUnlockedPanel when the product's unlock level is above the player's. The box and the panel
 * each fill infoPos with eight offsets sized to themselves, and adjustInfoNodePosition later picks
 * among those offsets. The item field must be set before createMakeInfoNode; without it only the
 * icon is drawn.
 */
#include "View/Dlg/ClickTips/GameTool.h"

#include <string>
#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKWorkshop.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "extensions.h"

using engine2d::CCLabelTTF;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCSize;
using engine2d::CCSprite;
using engine2d::ccColor3B;

namespace TillKeep {

namespace {

// Brown is the default text colour; red marks a material whose stock is below the needed count.
const ccColor3B kBrown = {92, 64, 23};
const ccColor3B kRed = {255, 0, 0};

// Gives 0 without an active player, so any product with an unlock level above 0 then shows the
// lock panel.
int playerLevel() {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  return player != nullptr ? player->level : 0;
}

CCLabelTTF* label(const std::string& text, const char* font, float size, ccColor3B colour) {
  CCLabelTTF* l = CCLabelTTF::create(text.c_str(), font, size);
  UIUtil::standardLabelTTF(l, font, colour);
  return l;
}

CCSprite* icon(const std::string& name) { return CommUtil::imageToSprite(name.c_str(), false); }

// Whether the configuration row of `id` asks for the smaller cursor: items
// by their sell flag, buildings and animals by their store flag.
bool smallCursor(const std::string& id) {
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(id);
  if (row == nullptr) return false;
  if (auto* item = dynamic_cast<TKItemDefault*>(row)) return item->sell_coin > 0;
  if (auto* building = dynamic_cast<TKBuildingDefault*>(row)) return building->in_store > 0;
  if (auto* animal = dynamic_cast<TKAnimalDefault*>(row)) return animal->in_store > 0;
  // A row of any other type falls back to the in_store flag of the base row.
  return row->in_store > 0;
}

// The materials of a product: (material id, needed count) pairs.
std::vector<std::pair<std::string, int>> materials(TKItemDefault* row) {
  // For example, ["wheat:2", "milk", "1"] gives (wheat, 2) and (milk, 1). Counts are converted
  // with CommUtil::toInt.
  std::vector<std::pair<std::string, int>> out;
  const std::vector<std::string>& list = row->input_idVec;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& entry = list[i];
    const size_t colon = entry.find(':');
    if (colon != std::string::npos) {
      out.emplace_back(entry.substr(0, colon), CommUtil::toInt(entry.substr(colon + 1)));
    } else if (i + 1 < list.size()) {
      out.emplace_back(entry, CommUtil::toInt(list[i + 1]));
      ++i;
    }
  }
  return out;
}

}  // namespace

// Returns null when init fails. Otherwise the tool is autoreleased, so a caller that keeps it must
// retain it.
GameTool* GameTool::create() {
  auto* tool = new GameTool();
  if (!tool->init()) {
    delete tool;
    return nullptr;
  }
  tool->autorelease();
  return tool;
}

bool GameTool::init() {
  start = false;
  return true;
}

CCNode* GameTool::makeCursor(const std::string& entityTypeName, const std::string& entityName,
                             const std::string& id, int count, int toolKind) {
  // These kinds get only the item's icon. The image name is also remembered in imageName.
  switch (toolKind) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 8: case 9: case 15: case 17: case 19:
    case 22: {
      imageName = id + ".png";
      CCNode* cursor = CCNode::create();
      CCSprite* sprite = icon(imageName);
      if (sprite != nullptr) {
        sprite->setScale(1.0f);
        cursor->addChild(sprite, 0, 0);
        // The smaller cursor scales the icon, not the node the controller
        // scales to the resolution.
        if (smallCursor(id)) sprite->setScale(0.8f);
      }
      return cursor;
    }
    case 0: case 3: case 14: case 20: case 23:
      // Workshop products, except those of Train and Ore, get the materials box; the other kinds
      // in this group get a count badge.
      if (entityTypeName == "workshop" && entityName != "Train" && entityName != "Ore") {
        return createMakeInfoNode(id);
      }
      return createCountInfoNode(id, count);
    // Unlike the other kinds, the id is used as the full image name, with no ".png" added.
    case 10:
      return icon(id);
    default:
      return nullptr;
  }
}

// Returns an empty node if the icon cannot be made, and an icon without a badge if the badge
// sprite cannot be made. countBg and countLabel point at the badge and label built by the latest
// successful call.
CCNode* GameTool::createCountInfoNode(const std::string& id, int count) {
  CCNode* node = CCNode::create();
  imageName = id + ".png";
  CCSprite* sprite = icon(imageName);
  if (sprite == nullptr) return node;
  sprite->setScale(1.0f);
  node->addChild(sprite, 0, 0);
  countBg = TKTextureController::shared()->createSpriteTryFromSheet("numBg.png");
  if (countBg == nullptr) return node;
  // The badge is placed above the icon's centre, at two thirds of the icon's height.
  countBg->setPosition(CCPoint(0, sprite->getContentSize().height * 2 / 3));
  node->addChild(countBg, 1, 1);
  countLabel = label(std::to_string(count), "SecOrigBB.ttf", 20, kBrown);
  const CCSize badge = countBg->getContentSize();
  countLabel->setPosition(CCPoint(badge.width / 2, badge.height / 2));
  countBg->addChild(countLabel, 2, 2);
  return node;
}

// Only whole hours and whole minutes are shown. For example, 3725 seconds gives 1 hour (leaving
// 125 seconds) and 2 minutes; the last 5 seconds are dropped. Any time under 60 seconds gives an
// empty string.
std::string GameTool::timeText(int seconds) {
  TKLocalization* loc = TKLocalization::sharedLocalization();
  std::string text;
  const int hours = seconds / 3600;
  const int rest = seconds - hours * 3600;
  if (hours > 0) text = std::to_string(hours) + loc->getRawText("timeHour");
  if (rest >= 60) text += std::to_string(rest / 60) + loc->getRawText("timeMinute");
  return text;
}

CCNode* GameTool::createMakeInfoNode(const std::string& id) {
  // The lock check runs before the icon is made, so a locked product's cursor is the lock panel
  // alone.
  if (item != nullptr && playerLevel() < item->unlock_level) return makeUnlockedPanel();
  CCNode* node = CCNode::create();
  imageName = id + ".png";
  CCSprite* sprite = icon(imageName);
  if (sprite == nullptr) return node;
  sprite->setScale(1.0f);
  node->addChild(sprite, 0, 0);
  if (item == nullptr) return node;

  engine2d::extension::CCScale9Sprite* box =
      TKTextureController::shared()->createScale9Sprite("DlgTip.png");
  if (box == nullptr) return node;
  // 46-pixel cap insets keep the box corners unstretched when the box is resized to 250 by 180.
  box->setCapInsets(engine2d::CCRect(46, 46, 1, 1));
  box->setPreferredSize(CCSize(250, 180));
  infoTip = box;
  const CCSize is = sprite->getContentSize();
  const CCSize bs = box->getContentSize();
  // Each offset is a third of the icon plus a third of the box plus a 10-pixel gap. For a 90 by 90
  // icon and a 250 by 180 box, dy = 30 + 60 + 10 = 100 and dx = 30 + 83.3 + 10 = 123.3.
  const float dy = is.height / 3 + bs.height / 3 + 10;
  const float dx = is.width / 3 + bs.width / 3 + 10;
  infoPos[0] = CCPoint(0, dy);
  infoPos[1] = CCPoint(0, -dy);
  infoPos[2] = CCPoint(-dx, 0);
  infoPos[3] = CCPoint(dx, 0);
  infoPos[4] = CCPoint(-dx, dy);
  infoPos[5] = CCPoint(dx, dy);
  infoPos[6] = CCPoint(-dx, -dy);
  infoPos[7] = CCPoint(dx, -dy);
  node->addChild(box, 1, 1);
  // The box starts above the icon; adjustInfoNodePosition may move it later.
  box->setPosition(infoPos[0]);

  TKLocalization* loc = TKLocalization::sharedLocalization();
  CCLabelTTF* title =
      label(std::string(loc->getRawText(item->name.c_str())) + " x" +
                std::to_string(item->make_num_onetime),
            "SecOrigBB.ttf", 20, kBrown);
  // The title shows the product's localised name and how many units one run makes.
  title->setPosition(CCPoint(bs.width / 2, bs.height * 11 / 12));
  box->addChild(title, 2, 2);

  // The four material slots in order are: left column top, left column bottom, right column top,
  // right column bottom.
  const CCPoint slots[4] = {CCPoint(bs.width / 8, bs.height * 2 / 3),
                            CCPoint(bs.width / 8, bs.height / 3),
                            CCPoint(bs.width * 5 / 8, bs.height * 2 / 3),
                            CCPoint(bs.width * 5 / 8, bs.height / 3)};
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  const std::vector<std::pair<std::string, int>> needs = materials(item);
  for (size_t k = 0; k < needs.size(); ++k) {
    CCSprite* m = icon(needs[k].first + ".png");
    if (m == nullptr) continue;
    m->setScale(0.7f);
    box->addChild(m, 2, 2);
    // Materials past the fourth get no slot.
    if (k >= 4) continue;
    m->setPosition(slots[k]);
    // Without a session, the stock counts as 0. A stock below the needed count is drawn in red.
    const int stock = session != nullptr ? session->getItemCountInPackageById(needs[k].first) : 0;
    CCLabelTTF* have = label(std::to_string(stock), "CCBackBeatRegular.ttf", 18,
                             stock < needs[k].second ? kRed : kBrown);
    have->setPosition(slots[k] + CCPoint(0.3f * m->getContentSize().width + 15, 0));
    box->addChild(have, 2, 2);
    CCLabelTTF* need = label(" / " + std::to_string(needs[k].second), "CCBackBeatRegular.ttf", 20,
                             kBrown);
    // The " / needed" text follows the stock text, shifted by half the stock label's width plus
    // 15.
    need->setPosition(have->getPosition() + CCPoint(have->getContentSize().width / 2 + 15, 0));
    box->addChild(need, 2, 2);
  }

  // The time is scaled by the reduction rate of the first stage entity that has the product's map
  // item id. With no such workshop, the rate stays 1.
  float rate = 1.0f;
  if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
    engine2d::CCArray* shops = stage->getEntitiesByItemId(item->map_item_id);
    auto* first = shops->count() > 0 ? dynamic_cast<TKIsoEntity*>(shops->objectAtIndex(0)) : nullptr;
    auto* workshop = first != nullptr ? dynamic_cast<TKWorkshop*>(first->getModel()) : nullptr;
    if (workshop != nullptr) rate = workshop->calculateReduceTimeRate();
  }
  // The result is truncated to whole seconds. For example, 600 seconds at a rate of 0.8 gives 480,
  // which shows as 8 minutes.
  const int seconds = static_cast<int>(static_cast<float>(item->second_to_output) * rate);
  CCLabelTTF* time = label(timeText(seconds), "SecOrigBB.ttf", 20, kBrown);
  time->setPosition(CCPoint(bs.width / 2, bs.height / 12 + 5));
  box->addChild(time, 2, 2);
  // The kInfoTag tag lets callers find the box under the cursor.
  box->setTag(kInfoTag);
  return node;
}

// Without the board image, the panel keeps a 64 by 64 size for its offsets. Here the offsets are
// the panel's full width or height plus 10, not thirds as in the materials box.
CCNode* GameTool::makeUnlockedPanel() {
  CCSprite* panel = CCSprite::create();
  CCSprite* board = TKTextureController::shared()->createSpriteTryFromSheet("lockPanel.png");
  CCSize ps(64, 64);
  if (board != nullptr) {
    ps = board->getContentSize();
    panel->setContentSize(ps);
    board->setAnchorPoint(CCPoint(0, 0));
    panel->addChild(board, 0);
  }
  const float pw = ps.width;
  const float ph = ps.height;
  infoPos[0] = CCPoint(0, ph + 10);
  infoPos[1] = CCPoint(0, -ph - 10);
  infoPos[2] = CCPoint(-pw - 10, 0);
  infoPos[3] = CCPoint(pw + 10, 0);
  infoPos[4] = CCPoint(-pw - 10, ph + 10);
  infoPos[5] = CCPoint(pw + 10, ph + 10);
  infoPos[6] = CCPoint(-pw - 10, -ph - 10);
  infoPos[7] = CCPoint(pw + 10, -ph - 10);
  TKLocalization* loc = TKLocalization::sharedLocalization();
  if (item != nullptr) {
    CCLabelTTF* name = label(loc->getRawText(item->name.c_str()), "SecOrigBB.ttf", 25, kBrown);
    name->setPosition(CCPoint(pw / 2, ph - 50));
    panel->addChild(name, 2, 2);
    CCLabelTTF* level = label(
        loc->getTextEx("unLockatlevel", std::to_string(item->unlock_level).c_str()),
        "CCBackBeatRegular.ttf", 20, kBrown);
    level->setPosition(CCPoint(pw / 2, 25));
    panel->addChild(level, 2, 2);
  }
  panel->setScale(1.0f);
  // The kLockTag tag lets callers find the lock panel under the cursor.
  panel->setTag(kLockTag);
  panel->setPosition(infoPos[0]);
  return panel;
}

// The node always starts from the above placement. Its size is the content size times the parent's
// scale, and it is tested against the window edges. The placement stays above when it fits.
// Otherwise the node moves to a side, then to a corner, choosing each move by which edge still
// overflows.
void GameTool::adjustInfoNodePosition(CCNode* infoNode) {
  if (infoNode == nullptr) return;
  if (!infoNode->getPosition().equals(infoPos[0])) infoNode->setPosition(infoPos[0]);
  CCNode* parent = infoNode->getParent();
  const float scale = parent != nullptr ? parent->getScale() : 1.0f;
  const CCSize size(infoNode->getContentSize().width * scale,
                    infoNode->getContentSize().height * scale);
  const CCSize win = engine2d::CCDirector::sharedDirector()->getWinSize();
  auto moveTo = [&](int i) { infoNode->setPosition(infoPos[i]); };
  // The node's own origin, the bottom-left of its content, expressed in window coordinates.
  auto origin = [&]() { return infoNode->convertToWorldSpace(CCPoint(0, 0)); };
  auto leftIn = [&]() { return origin().x >= 0; };
  auto rightIn = [&]() { return origin().x + size.width <= win.width; };
  auto topIn = [&]() { return origin().y + size.height <= win.height; };
  auto bottomIn = [&]() { return origin().y >= 0; };
  enum { kAbove, kBelow, kLeft, kRight, kAboveLeft, kAboveRight, kBelowLeft, kBelowRight };

  if (topIn()) {
    // Above fits on every edge, so it stays.
    if (leftIn() && rightIn()) return;
    // Only the right edge overflows, so the node moves left. It then drops to below-left if the
    // top now overflows, or rises to above-left if the bottom does.
    if (leftIn()) {
      moveTo(kLeft);
      if (!topIn()) {
        moveTo(kBelowLeft);
      } else if (!bottomIn()) {
        moveTo(kAboveLeft);
      }
      return;
    }
    // The left edge overflows, so the node moves right, with the same corner corrections.
    moveTo(kRight);
    if (topIn()) {
      if (!bottomIn()) moveTo(kAboveRight);
    } else {
      moveTo(kBelowRight);
    }
    return;
  }
  // The top overflows: the node tries left, then right if the left edge overflows. If the top
  // still overflows, it goes below, and then to a lower corner if a side overflows.
  moveTo(kLeft);
  if (!leftIn()) moveTo(kRight);
  if (topIn()) return;
  moveTo(kBelow);
  if (leftIn() && rightIn()) return;
  if (leftIn()) {
    moveTo(kBelowLeft);
  } else {
    moveTo(kBelowRight);
  }
}

}  // namespace TillKeep
