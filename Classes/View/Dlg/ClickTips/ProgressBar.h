#pragma once
// The small panel that shows how long a map object still needs (a growing
// crop, a product, a building under construction), with a bar, a clock, a
// title and a speed-up button priced in cash. The tap menu builds it into
// its board; crop plots and some other objects open it by themselves on a
// tap. It counts down once a second and closes when the time is up.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKConfirmButton;
class TKIsoEntity;

class ProgressBar : public GameUIFactory {
 public:
  static constexpr int kTag = 2405;

  static ProgressBar* create();
  ProgressBar();
  ~ProgressBar() override;

  virtual bool init();
  void close() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject*,
                                                           const char*) override {
    return nullptr;
  }
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode*, engine2d::extension::CCNodeLoader*) override {}
  void dispose() override {}
  void onGameTick() override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override {}
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual engine2d::CCSprite* getFlashBgSp() { return flashBgSp; }
  virtual void setFlashBgSp(engine2d::CCSprite* sprite) { flashBgSp = sprite; }

  /// Pays the price (or uses a free VIP speed-up) and tells the object to
  /// finish.
  void speedUpClick();
  void onSpeedUpButton(engine2d::CCObject* sender, unsigned int controlEvent);
  /// Leaves the controller's one-second queue.
  void removeGameTick();
  /// True for a workshop still being built.
  bool isConstructing();
  void setProgressTitleTTF(std::string text);
  TKConfirmButton* getSpeedBtn() { return speedBgBtn; }
  /// The bar's rectangle in its root's space.
  engine2d::CCRect getNodeRect();
  void setProgressBarNodeVisible(bool visible);
  /// Moves the bar back inside the window, scrolling the farm by as much.
  void updatePosition();
  /// The tutorial twinkle of the speed-up holder.
  void doOnGameTick();

  /// Time left and total (s), title key and price in cash.
  struct BarInfo {
    int left = 0;
    int total = 0;
    std::string title;
    int price = 0;
  };
  BarInfo _getBarInfo();
  void _populateBarInfo();
  /// Price of finishing now: ceil(speed_cash x (left - 5) / total); 0 when
  /// the total is not positive.
  static int speedUpPrice(int speedCash, int left, int total);

  TKIsoEntity* getEntity() { return entity; }
  void setEntity(TKIsoEntity* view) { entity = view; }
  int getItemId() const { return itemId; }
  void setItemId(int id) { itemId = id; }
  bool getMenuOwned() const { return menuOwned; }
  void setMenuOwned(bool owned) { menuOwned = owned; }
  const std::string& getTypeName() const { return typeName; }
  engine2d::CCLabelTTF* getSpeedCash() { return speedCash; }
  engine2d::CCLabelTTF* getProgressTTF() { return progressTTF; }
  engine2d::CCLabelTTF* getProgressTitle() { return progressTitleTTF; }
  engine2d::CCSprite* getProgressbar() { return progressbar; }
  engine2d::CCSprite* getProgressbarBG() { return progressbarBG; }
  engine2d::CCNode* getSpeedBtnNode() { return speedBtnNode; }
  engine2d::CCSprite* getSpeedSpr() { return speedSpr; }

 private:
  bool freeVipSpeedUp();

  TKIsoEntity* entity = nullptr;
  int itemId = 0;
  bool menuOwned = false;
  std::string typeName;
  std::string blinkState;
  engine2d::CCSprite* vipIcon = nullptr;
  engine2d::CCLabelTTF* forFreeLabel = nullptr;
  engine2d::CCSprite* flashBgSp = nullptr;

  TKConfirmButton* speedBgBtn = nullptr;
  engine2d::CCLabelTTF* speedCash = nullptr;
  engine2d::CCNode* speedBtnNode = nullptr;
  engine2d::CCSprite* speedSpr = nullptr;
  engine2d::CCLabelTTF* progressTitleTTF = nullptr;
  engine2d::CCLabelTTF* progressTTF = nullptr;
  engine2d::CCSprite* progressbar = nullptr;
  engine2d::CCSprite* progressbarBG = nullptr;
  engine2d::CCSprite* progressBarMask = nullptr;
};

}  // namespace TillKeep
