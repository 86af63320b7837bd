#pragma once
// Pet tests: pet houses and their pets on the real stage, the pets' random
// draws from a list the test gives (then a fixed value), and a local game
// server whose farm holds the houses the test places.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "Controller/CursorController.h"
#include "Controller/PetManger.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKPet.h"
#include "Model/TKPetBuilding.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoBow.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Iso/TKIsoPetHouse.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKPetNode.h"
#include "game/iso/IsoServerEnv.h"
#include "gamekit/ClickTipsProbe.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/TKShowScrollingText.h"

namespace pettest {

constexpr int kHouseId = 260001;  // pets 10013-10019, 3 slots, feed 340010
constexpr int kKitten = 10013;    // 10 cash, level 6, 3600 s, 20 coins, 3 exp
constexpr int kPuppy = 10014;
constexpr int kFeed = 340010;

/// The draws the pets make: the queued ones, then `fallback`.
struct Draws {
  std::deque<int> queued;
  int fallback = 0;
  int next() {
    if (queued.empty()) return fallback;
    const int v = queued.front();
    queued.pop_front();
    return v;
  }
};

/// A pet text with these times.
inline std::string petText(int item, long long eat, long long collect) {
  return std::to_string(item) + ":" + std::to_string(eat) + ":" + std::to_string(collect);
}

/// A draw of rand() that gives `r` (in [0, 1)) as the pets read it.
inline int drawOf(double r) { return static_cast<int>(r * 2147483648.0); }

/// The loot layer (where the flights to the HUD fly) entered while the
/// object lives: the scene does not run here, and a flight on a layer not
/// running never lands.
class EnteredLoot {
 public:
  EnteredLoot() {
    loot_ = TillKeep::UIUtil::getContainerByTag(2500);
    if (loot_ != nullptr && !loot_->isRunning()) {
      loot_->retain();
      loot_->onEnter();
    } else {
      loot_ = nullptr;
    }
  }
  ~EnteredLoot() {
    if (loot_ == nullptr) return;
    loot_->removeAllChildrenWithCleanup(true);
    if (loot_->isRunning()) loot_->onExit();
    loot_->release();
  }
  EnteredLoot(const EnteredLoot&) = delete;
  EnteredLoot& operator=(const EnteredLoot&) = delete;

 private:
  engine2d::CCNode* loot_ = nullptr;
};

class PetServerTest : public isotest::IsoServerTest {
 protected:
  void SetUp() override {
    IsoServerTest::SetUp();
    loot = std::make_unique<EnteredLoot>();
    TillKeep::TKIsoPet::setRandomSource([this] { return draws.next(); });
    gamekit::resetClickTips();
    gamekit::resetScrollingTexts();
  }
  void TearDown() override {
    loot.reset();
    TillKeep::PetManger::shared()->stop();
    TillKeep::PetManger::shared()->clearMyPetData();
    TillKeep::PetManger::shared()->setRunningHomeCount(-1);
    TillKeep::PetManger::shared()->setNeedRecord(false);
    TillKeep::TKIsoPet::setRandomSource(nullptr);
    TillKeep::CursorController::shared()->setCurrentTool(nullptr);
    gamekit::useRealClickTips();
    gamekit::resetPopupManager();
    IsoServerTest::TearDown();
  }

  /// Logs in: a new farm at level 12 with 100 cash and 1000 coins, holding
  /// one pet house at (30, 80) with the given pet texts and filled bowls;
  /// the farm loaded into the model. The house's data id, -1 on failure.
  int loginWithHouse(const std::string& pet1, const std::string& pet2 = "",
                     const std::string& pet3 = "", int bowls = 0) {
    if (!login("dev:pet-player", "pet-device", 1)) return -1;
    const int uid = loginData()->valueForKey("gameuid")->intValue();
    if (!server.setPlayer(uid, R"({"level":12,"points":100,"coin":1000})")) return -1;
    const std::string entry = std::string(R"({"itemid":"260001","iso_x":"30","iso_y":"80",)") +
                              R"("pet1":")" + pet1 + R"(","pet2":")" + pet2 + R"(","pet3":")" +
                              pet3 + R"(","state":")" + std::to_string(bowls) + R"("})";
    const int dataId = server.place(uid, "buildings", entry);
    if (dataId < 0) return -1;
    if (!login("dev:pet-player", "pet-device", 2)) return -1;
    loadFarm();
    return dataId;
  }

  /// The house of that data id on the stage, with its bowls and pets.
  TillKeep::TKIsoPetHouse* showHouse(int dataId) {
    auto* model = gamekit::farmModel<TillKeep::TKPetBuilding>(dataId);
    if (model == nullptr) return nullptr;
    TillKeep::TKIsoPetHouse* view = TillKeep::TKIsoPetHouse::create();
    view->initData(model);
    gamekit::isoStage()->addIsoObject(view, TillKeep::TKGameIsoStageLayer::kBuildingTag,
                                      dataId, false);
    view->initSkin();
    return view;
  }

  static TillKeep::TKPetBuilding* houseModel(TillKeep::TKIsoPetHouse* house) {
    return house->getPetModel();
  }
  static TillKeep::TKIsoPet* pet(TillKeep::TKIsoPetHouse* house, int slot) {
    return TillKeep::PetManger::shared()->findPet(house->getPetModel(), slot);
  }

  bool login(const std::string& uid, const std::string& device, int serial) {
    return gamekit::ServerFarmEnv::login(uid, device, serial);
  }

  Draws draws;
  std::unique_ptr<EnteredLoot> loot;
};

}  // namespace pettest
