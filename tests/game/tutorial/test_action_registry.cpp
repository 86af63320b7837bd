// The newbie action registry: how an action text reaches its action, the
// repetition rule through checkAction, a fresh registry after stop, and the
// shop's re-applied blink.

#include <string>
#include <vector>

#include "Controller/TKTAConfig.h"
#include "NewTutorial/TKTANewManager.h"
#include "Tutorial/TKTAction.h"
#include "TutorialTestEnv.h"

using TillKeep::TKTANewManager;

namespace {

// Remembers the last argument it accepted, as the script's actions do.
class OnceAction : public TillKeep::TKTAction {
 public:
  static OnceAction* create(std::vector<std::string>* log) {
    auto* a = new OnceAction();
    a->log_ = log;
    a->autorelease();
    return a;
  }
  bool checkAction(std::string args) override { return args == last_; }
  void initData(std::string args) override { last_ = args; }
  void enterAction() override { log_->push_back(last_); }

 private:
  std::vector<std::string>* log_ = nullptr;
  std::string last_;
};

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { TKTANewManager::stop(); }
  void TearDown() override { TKTANewManager::stop(); }
  std::vector<std::string> log;
};

TEST_F(Registry, ActionTextsReachTheirAction) {
  TKTANewManager::shared()->registerAction("showNpc", OnceAction::create(&log));
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"showNpc:farmland", {"farmland"}},
      {"showNpc:farmland", {}},                 // already shown: nothing
      {"showNpc:a:b:c", {"a"}},                 // only the text up to the next ":"
      {"showNpc:", {""}},                       // an empty argument is still one
      {"showNpc", {}},                          // no ":" at all
      {"", {}},
      {"justWait:null", {}},                    // not registered: a pure wait
      {"waitTime:none", {}},
      {"finishPreview:All", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.clear();
    TKTANewManager::shared()->performAction(c.text);
    EXPECT_EQ(c.expected, log);
  }
  // Sixty frames of the same row place once.
  log.clear();
  for (int i = 0; i < 60; ++i) TKTANewManager::shared()->performAction("showNpc:bakery");
  EXPECT_EQ(std::vector<std::string>{"bakery"}, log);
}

TEST_F(Registry, AFreshRegistryAfterStopRemembersNothing) {
  OnceAction* first = OnceAction::create(&log);
  TKTANewManager::shared()->registerAction("showArrow", first);
  TKTANewManager::shared()->performAction("showArrow:10010,0");
  TKTANewManager::stop();
  // The fresh registry holds the game's own actions again, not the one
  // registered before the stop.
  EXPECT_EQ(nullptr, dynamic_cast<OnceAction*>(TKTANewManager::shared()->actionNamed("showArrow")));
  TKTANewManager::shared()->registerAction("showArrow", OnceAction::create(&log));
  TKTANewManager::shared()->performAction("showArrow:10010,0");
  EXPECT_EQ((std::vector<std::string>{"10010,0", "10010,0"}), log);
}

TEST_F(Registry, ShopReappliesTheStoredBlinkWithoutAsking) {
  TKTANewManager::shared()->registerAction("setTwink", OnceAction::create(&log));
  TillKeep::TKTAConfig::shared()->setAction("ShopUI,220007,0");
  TKTANewManager::shared()->shopUISetTwink();
  TKTANewManager::shared()->shopUISetTwink();
  EXPECT_EQ((std::vector<std::string>{"ShopUI,220007,0", "ShopUI,220007,0"}), log);
  // Nothing registered: nothing happens.
  TKTANewManager::stop();
  TKTANewManager::shared()->shopUISetTwink();
  TKTANewManager::shared()->removeArrow();
  TKTANewManager::shared()->clickEntity(230013);
  EXPECT_EQ(2u, log.size());
}

}  // namespace
