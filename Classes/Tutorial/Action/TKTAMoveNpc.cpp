/*
 * A tutorial step that walks the guide character named in its argument along a named path.
 * initData splits "npc,path". enterAction creates the "Girl" guide on first use and registers her
 * with TKNpcManager, then removes her, changes her state, or starts a walk: a fixed one from
 * kWalks, one to an item's stand point, or an exit. The step ends when "moveNpc:<path>finished"
 * arrives on TKTAMoveNpcNOTIFY; receiveMsg then clears lastArgs, so checkAction stops matching.
 * Reports go out on "TUTORIALNOTIFY".
 */
#include "Tutorial/Action/TKTAMoveNpc.h"

#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKNpcManager.h"
#include "Model/TKPlayerNpc.h"
#include "Tutorial/TKTAstarHelper.h"
#include "Tutorial/TKTNpc.h"
#include "Util/CommUtil.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"

using namespace engine2d;

namespace TillKeep {

namespace {
const char* const kWalkerReport = "TKTAMoveNpcNOTIFY";
const int kSpeed = 300;

struct Walk {
  const char* path;
  int x, y;
  int arrival;
  bool mirrored;
};
// Target grid cell, arrival value and mirroring for each fixed path, passed straight to
// TKTAstarHelper::moveTo.
const Walk kWalks[] = {
    {"move0", 46, 35, 14, true},
    {"move1", 37, 20, 15, false},
    {"moveToNpc", 29, 29, 15, false},
    {"movetoMailBox", 49, 24, 15, false},
};

void post(const std::string& text) {
  NotifyUtil::shared()->postNotification("TUTORIALNOTIFY", CCString::create(text));
}
}  // namespace

TKTAMoveNpc* TKTAMoveNpc::create() {
  auto* a = new TKTAMoveNpc();
  a->init();
  a->autorelease();
  return a;
}

TKTAMoveNpc::TKTAMoveNpc() {
  NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKTAMoveNpc::receiveMsg),
                                    kWalkerReport, nullptr);
}

// Clears the manager's guide only if it still points at this step's npc, then drops the retain
// taken in enterAction.
TKTAMoveNpc::~TKTAMoveNpc() {
  NotifyUtil::shared()->removeObserver(this, kWalkerReport);
  if (npc != nullptr && TKNpcManager::shared()->getTnpc() == npc) {
    TKNpcManager::shared()->setTnpc(nullptr);
  }
  CC_SAFE_RELEASE(npc);
}

bool TKTAMoveNpc::checkAction(std::string arg) { return arg == lastArgs; }

void TKTAMoveNpc::initData(std::string arg) {
  lastArgs = arg;
  std::vector<std::string> items;
  CommUtil::splitStr(arg, ",", items);
  npcName.clear();
  pathName.clear();
  // With fewer than two items both names stay empty, and enterAction does nothing; items after the
  // path are ignored.
  if (items.size() < 2) return;  // a character and a path are both needed
  npcName = items[0];
  pathName = items[1];
}

void TKTAMoveNpc::receiveMsg(CCObject* object) {
  auto* text = dynamic_cast<CCString*>(object);
  if (text == nullptr || pathName.empty()) return;
  // Only the exact text counts: path "move1" needs "moveNpc:move1finished".
  if (text->m_sString != "moveNpc:" + pathName + "finished") return;
  lastArgs.clear();
  npcName.clear();
  pathName.clear();
}

void TKTAMoveNpc::enterAction() {
  if (pathName.empty()) return;
  TKGameController* controller = TKGameController::shared();
  // Only the Girl is created here, once per step; her start cell depends on the path, for example
  // (36, -47) for the train paths.
  if (npcName == "Girl" && npc == nullptr) {
    int x = 46, y = 35;
    if (pathName == "movetotrain" || pathName == "movetotrainScore") {
      x = 36, y = -47;
    } else if (pathName == "moveToDonkey") {
      x = 59, y = 15;
    }
    TKPlayerNpc* model = TKTNpc::guideModel(x, y, npcName);
    npc = TKTNpc::create();
    npc->retain();
    npc->initData(model);
    npc->setNpcName(npcName);
    npc->initSkin();
    npc->setScaleX(-1.0f);
    controller->addToIsoStageLayer(npc, 0, true);
    TKNpcManager::shared()->setTnpc(npc);
  }
  if (npc == nullptr) return;
  const std::string path = pathName;
  // Exit paths remove her at once and report finished without any walk.
  if (path == "exitScence3" || path == "exitScence4" || path == "exitScence_donkey_") {
    removeNpc();
    post("moveNpc:" + path + "finished");
    return;
  }
  // moveToSpeDesCallBack later posts "moveNpc:<path>" without "finished", so these paths do not
  // end the step by themselves.
  if (path == "movetotrain" || path == "movetotrainScore" || path == "moveToDonkey") {
    npc->setScaleX(-1.0f);
    npc->setNPCState(
        15, CCCallFunc::create(this, callfunc_selector(TKTAMoveNpc::moveToSpeDesCallBack)));
    return;
  }
  const GridPoint from = TKMap::openGlToGrid(npc->getPosition());
  TKTAstarHelper* walker = TKTAstarHelper::shared();
  for (const Walk& walk : kWalks) {
    if (path != walk.path) continue;
    walker->moveTo(npc, from.x, from.y, walk.x, walk.y, kSpeed, path, nullptr, walk.arrival,
                   walk.mirrored);
    return;
  }
  if (path == "move2") {
    const CCSize design = CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
    // A design aspect ratio above 1.7677778 picks (50, 35), otherwise (48, 33); a zero height
    // counts as not wider.
    const bool wider = design.height > 0 && design.width / design.height > 1.7677778f;
    walker->moveTo(npc, from.x, from.y, wider ? 50 : 48, wider ? 35 : 33, kSpeed, path, nullptr,
                   15, true);
    return;
  }
  if (path == "exitScence") {
    walker->moveTo(npc, from.x, from.y, 59, 29, kSpeed, path,
                   CCCallFunc::create(this, callfunc_selector(TKTAMoveNpc::exitScence)), 1, true);
    // Reported finished as the walk starts, before exitScence runs on arrival.
    post("moveNpc:exitScencefinished");
    return;
  }
  // Any other path is taken as an item id, whose stand point becomes the target.
  const GridPoint stand = getEntityStandByGridPointByItemId(path);
  walker->moveTo(npc, from.x, from.y, stand.x, stand.y, kSpeed, path, nullptr, 15, getIsRight());
}

void TKTAMoveNpc::moveToSpeDesCallBack() {
  if (npc != nullptr) npc->setNPCState(1, nullptr);
  post("moveNpc:" + pathName);
}

void TKTAMoveNpc::exitScence() {
  if (npc == nullptr) return;
  npc->setNPCState(2, nullptr);
  // After arriving at (59, 29) she moves toward grid (59, 110) over 15.0 and is then removed.
  npc->runAction(CCSequence::create(
      CCMoveTo::create(15.0f, TKMap::gridToOpengl(59, 110)),
      CCCallFunc::create(this, callfunc_selector(TKTAMoveNpc::removeNpc)), nullptr));
}

void TKTAMoveNpc::removeNpc() {
  if (npc == nullptr) return;
  npc->removeNpc();
  // Off the map she is let go: a later walk of a guide makes her anew
  // rather than walking a character nobody sees.
  if (TKNpcManager::shared()->getTnpc() == npc) TKNpcManager::shared()->setTnpc(nullptr);
  CC_SAFE_RELEASE_NULL(npc);
}

}  // namespace TillKeep
