/*
 * Places the fishponds of the shown farm and draws catches. start keeps the own farm's "fishpond"
 * text of "id:time" entries. addFishBuild parses that text, or the friend's, places each listed
 * pond as unlocked and records its id in knownIds, then places every other table pond as locked.
 * noteOwnPond rewrites the kept text when an own pond changes, and getRandomFish picks a fish
 * through random(), which uses an injected generator when one is set.
 */
#include "Controller/TKFishController.h"

#include <algorithm>
#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Model/TKFishpond.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "View/Iso/TKIsoFishpond.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using engine2d::CCDictionary;
using engine2d::CCString;

namespace TillKeep {

// Out-of-class definition of the constexpr array, needed before C++17 because std::begin and
// std::end odr-use it.
constexpr int TKFishController::kPondIds[4];

namespace {

std::function<int()>& randomSource() {
  // Empty until setRandomSource is called; random() then falls back to std::rand.
  static std::function<int()> source;
  return source;
}

// A pond id of the table with a pond row that tells its place.
bool knownPond(int id) {
  // A pond counts only if its id is in kPondIds, its building row exists with type "fish", and its
  // iso position has an "_" between the two coordinates.
  if (std::find(std::begin(TKFishController::kPondIds), std::end(TKFishController::kPondIds), id) ==
      std::end(TKFishController::kPondIds)) {
    return false;
  }
  TKBuildingDefault* row = TKModelRows::building(id);
  return row != nullptr && TKModelRows::typeOf(row) == "fish" &&
         TKModelRows::isoPosOf(row).find('_') != std::string::npos;
}

bool allDigits(const std::string& text) {
  // Empty text, or text of more than ten characters, is rejected before toInt is reached.
  if (text.empty() || text.size() > 10) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TKFishController* TKFishController::shared() {
  static TKFishController* s_instance = new TKFishController();
  return s_instance;
}

TKFishController::~TKFishController() { CC_SAFE_RELEASE(fishpondText); }

void TKFishController::setFishpondText(CCString* text) {
  CC_SAFE_RETAIN(text);
  CC_SAFE_RELEASE(fishpondText);
  fishpondText = text;
}

void TKFishController::reset() {
  setFishpondText(nullptr);
  knownIds.clear();
}

void TKFishController::start(CCDictionary* loadGame) {
  CCString* text =
      loadGame != nullptr ? dynamic_cast<CCString*>(loadGame->objectForKey("fishpond")) : nullptr;
  setFishpondText(text);
}

void TKFishController::addFishBuild() {
  std::string text;
  TKGameController* game = TKGameController::shared();
  if (game->isVisitFriendHome()) {
    // A friend's farm shows the friend's ponds, not the player's own.
    if (TKPlayer* friendPlayer = game->getNeighbor()) text = friendPlayer->fishpondText;
  } else if (fishpondText != nullptr) {
    text = fishpondText->getCString();
  }
  addLockedFishpond(text.c_str());
}

std::vector<std::pair<int, int>> TKFishController::parseFishpond(const std::string& text) {
  std::vector<std::pair<int, int>> ponds;
  std::vector<std::string> entries;
  CommUtil::splitStr(text, ",", entries);
  for (const std::string& entry : entries) {
    const size_t colon = entry.find(':');
    if (colon == std::string::npos) continue;
    const std::string id = entry.substr(0, colon);
    const std::string time = entry.substr(colon + 1);
    // Malformed entries, unknown ponds and repeats are dropped, and the first time given for a
    // pond wins. With pond 12 known, "12:300,12:400,x:1" gives only (12, 300).
    if (!allDigits(id) || !allDigits(time)) continue;
    const int pond = CommUtil::toInt(id);
    if (!knownPond(pond)) continue;
    const bool seen = std::any_of(ponds.begin(), ponds.end(),
                                  [pond](const std::pair<int, int>& p) { return p.first == pond; });
    if (!seen) ponds.emplace_back(pond, CommUtil::toInt(time));
  }
  return ponds;
}

void TKFishController::addLockedFishpond(const char* text) {
  // The known ponds are those of the farm placed now: a friend's farm and
  // the own farm each show their own.
  knownIds.clear();
  for (const auto& pond : parseFishpond(text != nullptr ? text : "")) {
    knownIds += "," + std::to_string(pond.first);
    addFishpondById(pond.first, pond.second, false);
  }
  for (int id : kPondIds) {
    // A table pond not listed in the text is placed locked, with time 0.
    if (isLock(id) && knownPond(id)) addFishpondById(id, 0, true);
  }
}

bool TKFishController::isLock(int id) {
  const std::string token = "," + std::to_string(id);
  // Matches ",id" only where it ends at the string's end or at a comma. With knownIds ",12,120",
  // id 12 counts as unlocked while id 1 stays locked.
  size_t at = knownIds.find(token);
  while (at != std::string::npos) {
    const size_t end = at + token.size();
    if (end == knownIds.size() || knownIds[end] == ',') return false;
    at = knownIds.find(token, at + 1);
  }
  return true;
}

void TKFishController::noteOwnPond(int id, int time) {
  std::vector<std::pair<int, int>> ponds =
      parseFishpond(fishpondText != nullptr ? fishpondText->getCString() : "");
  bool found = false;
  for (auto& pond : ponds) {
    if (pond.first == id) {
      pond.second = time;
      found = true;
    }
  }
  // A new pond is appended. The text is rebuilt from the parsed list, so malformed or unknown
  // entries of the old text are lost.
  if (!found) ponds.emplace_back(id, time);
  std::string text;
  for (const auto& pond : ponds) {
    if (!text.empty()) text += ",";
    text += std::to_string(pond.first) + ":" + std::to_string(pond.second);
  }
  setFishpondText(CCString::create(text));
  // The pond becomes known without a new view being placed.
  if (isLock(id)) knownIds += "," + std::to_string(id);
}

void TKFishController::addFishpondById(int id, int time, bool locked) {
  TKBuildingDefault* row = TKModelRows::building(id);
  if (row == nullptr) return;
  std::vector<std::string> pos;
  CommUtil::splitStr(TKModelRows::isoPosOf(row), "_", pos);
  // A row whose position does not split into at least two parts places nothing.
  if (pos.size() < 2) return;
  TKFishpond* model = TKFishpond::create();
  model->setIslock(locked);
  model->plantTime = time;
  model->isoX = CommUtil::toInt(pos[0]);
  model->isoY = CommUtil::toInt(pos[1]);
  model->level = 0;
  model->itemId = id;
  model->dataId = -1;
  model->buildingRow = row;
  TKIsoFishpond* view = TKIsoFishpond::create();
  if (view == nullptr) return;
  view->initData(model);
  view->initSkin();
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage != nullptr) stage->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, 0, false);
}

std::string TKFishController::getRandomFish(int pondId, int bait) {
  TKBuildingDefault* pond = TKModelRows::building(pondId);
  if (pond == nullptr) return "";
  struct Candidate {
    int id;
    int rate;
    int sortOn;
  };
  std::vector<Candidate> candidates;
  const std::string baitText = std::to_string(bait);
  for (const std::string& idText : pond->input_idVec) {
    TKItemDefault* fish = TKModelRows::item(idText);
    if (fish == nullptr) continue;
    const std::vector<std::string>& pairs = fish->bait_rateVec;
    // bait_rateVec holds bait and rate alternately; a trailing unpaired element is ignored.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      if (pairs[i] == baitText) {
        candidates.push_back(
            {CommUtil::toInt(idText), CommUtil::toInt(pairs[i + 1]), fish->sort_on});
      }
    }
  }
  // Higher sort_on is tried first, and stable_sort keeps the table order among equals.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.sortOn > b.sortOn; });
  // The draw uses the ponds' generator as it runs: reseeding it here would
  // repeat catches made within one second.
  for (const Candidate& c : candidates) {
    const int r = random();
    // Each candidate gets its own draw and the first hit wins. A rate of 30 hits when r % 100 is 0
    // to 48, which is 49 chances in 100.
    if ((r % 100) + 1 < c.rate + 20) return std::to_string(c.id);
  }
  // No candidate, or no hit, returns an empty string.
  return "";
}

void TKFishController::setRandomSource(std::function<int()> source) {
  randomSource() = std::move(source);
}

int TKFishController::random() {
  if (randomSource()) return randomSource()();
  return std::rand();
}

float TKFishController::uniform() {
  // With std::rand the value lies between 0 and 1; an injected source decides its own range.
  return static_cast<float>(random()) / static_cast<float>(RAND_MAX);
}

}  // namespace TillKeep
