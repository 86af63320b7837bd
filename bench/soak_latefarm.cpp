// Long-session memory soak: the game logs in to the local game server through
// its loading scene, enters the game scene and plays a script on its farm for
// a number of minutes (real time), while the process's resident memory
// (VmRSS of /proc/self/status) is sampled once a minute and printed as a
// table. The script repeats, about once a minute:
//   - production: ripe plots harvested and empty ones planted, hungry pasture
//     animals fed and ripe ones harvested, workshops' ripe goods collected
//     and one product queued in each (what they made before), the server's
//     clock moved on so that the next round finds things ripe;
//   - the HUD's dialogs opened and closed (shop, friends, level, charm,
//     profile) and a few farm dialogs (train orders, animal book, event board);
//   - a visit to a friend's farm (the next friend each round) and back home.
//
//   soak_latefarm [--minutes N] [--seed FILE] [--fps F] [--csv FILE]
//                 [--round SECONDS] [--only produce|dialogs|visits]
//
// --round is the least time a round takes (60 s); --only plays one part of
// the script alone, to tell which part a growth comes from.
// --seed is the farm a new player starts with (a file like
// server/seed_farm.json; by default the late-game farm fixture when the
// repo has one, else the server's own seed farm). Exit status 0 when the
// growth after the first five minutes (or after the first fifth of a shorter
// run) stayed under 5 %, 1 when it did not, 2 when the game never reached
// its farm. A developer tool: not part of CI (a run is long).

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/Conf/TKGlobalData.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Scene/TKGameScene.h"
#include "View/Scene/TKLoadingScene.h"
#include "engine2d.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"

using TillKeep::TKGameController;

namespace {

constexpr int kCarrot = 320001;

struct Options {
  double minutes = 30;
  std::string seed;
  double fps = 30;
  std::string csv;
  double round = 60;  // seconds a round takes at least
  bool produce = true, dialogs = true, visits = true;
};

bool fileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Resident memory of this process in KiB (0 when unreadable).
long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmRSS:") == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

using Clock = std::chrono::steady_clock;

class Soak {
 public:
  explicit Soak(const Options& options) : options_(options) {}

  bool start();
  int run();

 private:
  // One paced frame of the director.
  void frame();
  // Frames for `seconds` of real time, sampling memory on the way.
  void play(double seconds);
  // Frames until `done` or `seconds` of real time passed.
  bool playUntil(const std::function<bool()>& done, double seconds);
  void sample();
  bool atHome();
  bool worldReady();

  void produce();
  void dialogs();
  void visit();

  // Every view under `node` of type T (depth first).
  template <class T>
  void collect(engine2d::CCNode* node, std::vector<T*>* out);

  Options options_;
  gamekit::FarmServer server_;
  engine2d::CCDirector* director_ = nullptr;
  int gameuid_ = 0;
  std::vector<std::pair<int, std::string>> friends_;
  size_t nextFriend_ = 0;
  // A product each workshop (by data id) made at the start, queued again.
  std::map<int, int> workshopProducts_;
  Clock::time_point started_;
  Clock::time_point nextFrame_;
  std::vector<long> samples_;  // KiB at the end of each minute
  long firstKiB_ = 0;
  bool sampling_ = false;  // from the first frame on the farm
  int rounds_ = 0;
  int harvests_ = 0, plantings_ = 0, feeds_ = 0, queued_ = 0, collects_ = 0;
  int dialogsShown_ = 0, visits_ = 0;
};

bool Soak::start() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  gamekit::useGameResources();
  gamekit::FarmServer::Options serverOptions;
  serverOptions.control = true;
  serverOptions.seed = options_.seed;
  if (!server_.start(serverOptions)) {
    std::fprintf(stderr, "soak: the local game server did not start\n");
    return false;
  }
  server_.useAsGameServer("<key>SNS_CHANNEL</key><string>dev</string>\n");
  auto* files = engine2d::CCFileUtils::sharedFileUtils();
  std::vector<std::string> paths = files->getSearchPaths();
  paths.push_back(gamekit::gameResourceDir());
  files->setSearchPaths(paths);
  engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
  if (!view->isOpenGLReady()) {
    std::fprintf(stderr, "soak: no GL view\n");
    return false;
  }
  view->setFrameSize(1024, 768);
  director_ = engine2d::CCDirector::sharedDirector();
  director_->setOpenGLView(view);
  view->setDesignResolutionSize(1024, 768, engine2d::kResolutionShowAll);
  TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
  global->versionName = "1.0";
  global->locale = "en_US";
  global->channelId = "dev";
  TillKeep::TKLoadingScene::setNetworkProbe([] { return true; });

  started_ = Clock::now();
  nextFrame_ = started_;
  TillKeep::TKLoadingScene* loading = TillKeep::TKLoadingScene::create();
  director_->runWithScene(loading);
  frame();
  // The desktop channel answers with this installation's device id.
  if (loading->getProgressBar() == nullptr) loading->doFirstTimeInit();
  if (!playUntil([&] { return worldReady(); }, 120)) {
    std::fprintf(stderr, "soak: the game never showed its farm\n");
    return false;
  }
  TillKeep::TKPlayer* me = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  gameuid_ = me != nullptr ? me->gameuid : 0;
  // Friends to visit: the farm's own (when the fixture gave it some) and a
  // few made here, so that a visit always has somewhere to go.
  for (int i = 0; i < 3; ++i) {
    const std::string uid = "soak-friend-" + std::to_string(i);
    const int id = server_.makeFriend(gameuid_, uid, "Soak friend " + std::to_string(i));
    if (id > 0) friends_.emplace_back(id, uid);
  }
  // What each workshop has made: queued again in every round.
  std::vector<TillKeep::TKIsoWorkshop*> workshops;
  collect(TKGameController::shared()->getIsoStage(), &workshops);
  for (TillKeep::TKIsoWorkshop* workshop : workshops) {
    TillKeep::TKEntity* model = workshop->getModel();
    if (model == nullptr || model->producingList == nullptr || model->producingList->empty()) {
      continue;
    }
    workshopProducts_[model->dataId] = std::atoi(model->producingList->front().itemIdText.c_str());
  }
  std::printf("soak: on the farm of player %d after %.1f s; %zu workshops with a product, %zu friends\n",
              gameuid_, std::chrono::duration<double>(Clock::now() - started_).count(),
              workshopProducts_.size(), friends_.size());
  started_ = Clock::now();
  firstKiB_ = residentKiB();
  sampling_ = true;
  std::printf("%6s %10s %9s %9s\n", "minute", "VmRSS KiB", "vs min 0", "vs min 5");
  std::printf("%6d %10ld %9s %9s\n", 0, firstKiB_, "-", "-");
  std::fflush(stdout);
  return true;
}

void Soak::frame() {
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / options_.fps));
  nextFrame_ += period;
  const auto now = Clock::now();
  if (nextFrame_ > now) {
    std::this_thread::sleep_until(nextFrame_);
  } else {
    nextFrame_ = now;  // behind: no catching up in a burst
  }
  director_->mainLoop();
  sample();
}

void Soak::sample() {
  if (!sampling_) return;
  const double minutes = std::chrono::duration<double>(Clock::now() - started_).count() / 60.0;
  while (static_cast<double>(samples_.size()) + 1 <= minutes) {
    const long kib = residentKiB();
    samples_.push_back(kib);
    const int minute = static_cast<int>(samples_.size());
    char vsFive[32] = "-";
    if (minute >= 5) {
      std::snprintf(vsFive, sizeof vsFive, "%+.1f %%",
                    100.0 * (kib - samples_[4]) / static_cast<double>(samples_[4]));
    }
    std::printf("%6d %10ld %+8.1f%% %9s\n", minute, kib,
                100.0 * (kib - firstKiB_) / static_cast<double>(firstKiB_), vsFive);
    std::fflush(stdout);
  }
}

void Soak::play(double seconds) {
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(seconds));
  while (Clock::now() < end) frame();
}

bool Soak::playUntil(const std::function<bool()>& done, double seconds) {
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(seconds));
  while (!done()) {
    if (Clock::now() > end) return false;
    frame();
  }
  return true;
}

bool Soak::worldReady() {
  TKGameController* controller = TKGameController::shared();
  return director_->getRunningScene() == TillKeep::TKGameScene::scene() &&
         !controller->isLoadingWorld() && controller->getIsoStage() != nullptr;
}

bool Soak::atHome() { return worldReady() && !TKGameController::shared()->isVisitFriendHome(); }

template <class T>
void Soak::collect(engine2d::CCNode* node, std::vector<T*>* out) {
  if (node == nullptr) return;
  if (auto* view = dynamic_cast<T*>(node)) out->push_back(view);
  engine2d::CCArray* children = node->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    collect(static_cast<engine2d::CCNode*>(children->objectAtIndex(i)), out);
  }
}

void Soak::produce() {
  if (!atHome()) return;
  TillKeep::TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  std::vector<TillKeep::TKIsoFarm*> plots;
  collect(stage, &plots);
  for (TillKeep::TKIsoFarm* plot : plots) {
    TillKeep::TKEntity* model = plot->getModel();
    if (model == nullptr) continue;
    model->setState();
    if (model->getBuildState() == TillKeep::TKEntity::kReadyToHarvest) {
      plot->_harvestOne();
      ++harvests_;
    } else if (model->getBuildState() == TillKeep::TKEntity::kWaitingToProduce) {
      if (plot->plantFromPackage(kCarrot)) ++plantings_;
    }
    frame();
  }
  std::vector<TillKeep::TKIsoPastureAnimal*> animals;
  collect(stage, &animals);
  for (TillKeep::TKIsoPastureAnimal* animal : animals) {
    if (animal->canHarvest()) {
      animal->doHarvest();
    } else if (animal->isFeedable()) {
      animal->doFeed(false);
      ++feeds_;
    }
    frame();
  }
  std::vector<TillKeep::TKIsoWorkshop*> workshops;
  collect(stage, &workshops);
  for (TillKeep::TKIsoWorkshop* workshop : workshops) {
    TillKeep::TKEntity* model = workshop->getModel();
    if (model == nullptr) continue;
    if (model->getBuildState() == TillKeep::TKEntity::kReadyToHarvest) {
      workshop->checkCollect();
      ++collects_;
    }
    auto product = workshopProducts_.find(model->dataId);
    if (product != workshopProducts_.end()) {
      workshop->checkProduce(product->second);
      ++queued_;
    }
    frame();
  }
  TillKeep::TKPopupManager::shared()->closeAll();
  // The next round finds crops, goods and animals ripe.
  server_.advanceClock(600);
}

void Soak::dialogs() {
  if (!atHome()) return;
  TillKeep::Gui* hud = TillKeep::Gui::shared();
  using Open = std::function<void()>;
  const std::vector<Open> opens = {
      [&] { hud->onShopBtn(nullptr, 0); },
      [&] { hud->onFriendBtn(nullptr, 0); },
      [&] { hud->onLevelInfoBtn(nullptr, 0); },
      [&] { hud->onCharmInfoBtn(nullptr, 0); },
      [&] { hud->onHeadImgClicked(nullptr, 0); },
      [&] {
        TillKeep::TKPopupManager::shared()->showPopup(
            TillKeep::TKTrainOrderLayer::shared()->getPopup(), true, nullptr, nullptr, true);
      },
      [&] {
        TillKeep::TKPopupManager::shared()->showPopup(
            TillKeep::TKAnimalBookLayer::shared()->getPopup(), true, nullptr, nullptr, true);
      },
      [&] {
        TillKeep::TKPopupManager::shared()->showPopup(
            TillKeep::GlobalActivityLayer::shared()->getPopup(), true, nullptr, nullptr, true);
      },
  };
  TillKeep::TKPopupManager* popups = TillKeep::TKPopupManager::shared();
  for (const Open& open : opens) {
    open();
    play(1.0);  // opened, its answer (if it asks the server) in
    if (popups->getCurrentPopup() != nullptr) ++dialogsShown_;
    popups->closeAll();
    play(0.5);  // the close effect runs out
  }
}

void Soak::visit() {
  if (!atHome() || friends_.empty()) return;
  const auto& next = friends_[nextFriend_++ % friends_.size()];
  TKGameController* controller = TKGameController::shared();
  controller->visitNeighbor(next.first, next.second, false);
  if (!playUntil([&] { return worldReady() && controller->isVisitFriendHome(); }, 30)) {
    std::fprintf(stderr, "soak: the visit to %d did not arrive\n", next.first);
  } else {
    ++visits_;
  }
  play(5);
  controller->loadWorld(true, false);
  if (!playUntil([&] { return atHome(); }, 30)) std::fprintf(stderr, "soak: going home did not arrive\n");
  play(1);
}

int Soak::run() {
  const double total = options_.minutes * 60.0;
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started_).count(); };
  while (elapsed() < total) {
    const double roundStart = elapsed();
    if (options_.produce) produce();
    if (options_.dialogs) dialogs();
    if (options_.visits) visit();
    ++rounds_;
    const double left = options_.round - (elapsed() - roundStart);
    if (left > 0) play(std::min(left, total - elapsed()));
  }
  sample();
  std::printf(
      "soak: %d rounds; %d harvests, %d plantings, %d feeds, %d products queued, %d collects, %d "
      "dialogs shown, %d visits\n",
      rounds_, harvests_, plantings_, feeds_, queued_, collects_, dialogsShown_, visits_);
  // Growth after the settling period: five minutes, or the first fifth of a
  // shorter run.
  const size_t settle = samples_.size() >= 10 ? 5 : std::max<size_t>(1, samples_.size() / 5);
  if (samples_.size() <= settle) {
    std::printf("soak: too short to judge growth\n");
    return 0;
  }
  const long base = samples_[settle - 1];
  const long last = samples_.back();
  long peak = base;
  for (size_t i = settle - 1; i < samples_.size(); ++i) peak = std::max(peak, samples_[i]);
  const double growth = 100.0 * (last - base) / static_cast<double>(base);
  std::printf("soak: minute %zu %ld KiB -> minute %zu %ld KiB: %+.2f %% (peak %ld KiB); goal < 5 %%\n",
              settle, base, samples_.size(), last, growth, peak);
  if (!options_.csv.empty()) {
    std::ofstream csv(options_.csv);
    csv << "minute,vmrss_kib\n0," << firstKiB_ << "\n";
    for (size_t i = 0; i < samples_.size(); ++i) csv << i + 1 << "," << samples_[i] << "\n";
  }
  return growth < 5.0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
#ifdef FARM_LATE_FARM_SEED
  if (fileExists(FARM_LATE_FARM_SEED)) options.seed = FARM_LATE_FARM_SEED;
#endif
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--minutes" && hasValue) {
      options.minutes = std::atof(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = argv[++i];
    } else if (arg == "--fps" && hasValue) {
      options.fps = std::atof(argv[++i]);
    } else if (arg == "--csv" && hasValue) {
      options.csv = argv[++i];
    } else if (arg == "--round" && hasValue) {
      options.round = std::atof(argv[++i]);
    } else if (arg == "--only" && hasValue) {
      // One part of the script alone (to find what a growth comes from).
      const std::string part = argv[++i];
      options.produce = part == "produce";
      options.dialogs = part == "dialogs";
      options.visits = part == "visits";
      if (!options.produce && !options.dialogs && !options.visits) {
        std::fprintf(stderr, "soak: --only takes produce, dialogs or visits\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: soak_latefarm [--minutes N] [--seed FILE] [--fps F] [--csv FILE] "
                   "[--round SECONDS] [--only produce|dialogs|visits]\n");
      return 2;
    }
  }
  if (options.minutes <= 0 || options.fps <= 0) {
    std::fprintf(stderr, "soak: --minutes and --fps must be above 0\n");
    return 2;
  }
  if (!options.seed.empty() && !fileExists(options.seed)) {
    std::fprintf(stderr, "soak: no seed farm %s\n", options.seed.c_str());
    return 2;
  }
  Soak soak(options);
  if (!soak.start()) return 2;
  const int status = soak.run();
  // The process ends here: the server goes with the soak's destructor.
  std::fflush(stdout);
  TillKeep::SNSPlatform::purgeShared();
  return status;
}
