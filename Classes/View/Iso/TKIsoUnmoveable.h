#pragma once
// A fixed service building (items 200001 to 200036): stands where its row
// says, is shown by an image or a skeleton, shows small indicator bubbles
// that refresh when its row name is posted, ticks every second, and opens
// its feature when tapped. Everything it does is chosen by its item id.

#include <string>
#include <vector>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKDecorationNode;
class TKHeadImgNode;

class TKIsoUnmoveable : public TKIsoEntity {
 public:
  static TKIsoUnmoveable* create();
  ~TKIsoUnmoveable() override;

  bool init() override;
  void initSkin() override;
  void dispose() override;
  void onClick() override;
  void onGameTick() override;
  void buyNeedSourceBack() override;
  void useLastSeedBack() override;

  /// Binds the building row of `id`; nothing for an id without one.
  void initDataById(int id);
  void initDataById(engine2d::CCString* id);
  /// The item id of the bound row, 0 without a model.
  int getBuildingId();

  /// Refreshes the bubbles (observer of the row name's notification).
  void onPlayerDataUpdate(engine2d::CCObject* object);
  void homeSkinUpdate();
  void _resetSkin();
  engine2d::CCSprite* createBubble();
  engine2d::CCSprite* createArrow();
  void addEffectForGiftbox();
  void destorySelf();
  void orderFinish(engine2d::CCObject* result);
  static bool foritem(const std::vector<std::string>& list, int value);

  // -- taps --
  void stopIgnoreAction();
  void _openMailbox();
  void openGiftBox();
  void pointBack(engine2d::CCNode* node, void* data);
  /// The server refused the daily points: they are taken back.
  void vipPointsRefused(engine2d::CCObject* result);

  // -- the gift building and the newspaper poll --
  void resetGiftBuildSkin();
  void endCollectForGiftBox(engine2d::CCNode* node, void* data);
  void _openMailboxCB(engine2d::CCObject* result);
  void _openMailboxCBFailed(engine2d::CCObject* result);

  // -- the friend mailbox and the free gift box --
  void clickMailBox();
  void changeMailBoxTip();
  void onTouchDown(engine2d::CCObject* sender, unsigned int event);
  void changeGiftBoxState();
  int getTipUid() const { return m_tipUid; }
  int getTipIndex() const { return m_tipIndex; }
  int getTipCountdown() const { return m_tipCountdown; }
  engine2d::CCNode* getTipButton() { return m_tipButton; }

  /// The image name the skin uses (for an image building).
  const std::string& getImageName() const { return m_imageName; }
  engine2d::CCNode* getBubbleNode() { return m_bubbleNode; }
  bool isBouncing() const { return m_bouncing; }
  bool isNewsPollReady() const { return m_newsPollReady; }
  engine2d::CCSprite* getArrow() { return m_arrow; }

 protected:
  TKIsoUnmoveable() = default;

 private:
  void buildSkeletonSkin();
  void buildImageSkin();
  engine2d::CCSprite* standardBubble(const char* image, const engine2d::CCPoint& at);
  void orderCarBubbles();
  void vipPoints();
  void jigsawTap();
  bool gate(int level, const char* key);
  void show(class TKPopup* popup);
  void mailboxBubbles();
  void friendMailSlide();
  /// Sets the image tagged with the id to the row name + `suffix`; false
  /// when it is not a sprite.
  bool setFrame(const std::string& suffix);

  TKHeadImgNode* m_headImg = nullptr;
  TKDecorationNode* m_decorationNode = nullptr;
  bool m_bouncing = false;
  engine2d::CCNode* m_bubbleNode = nullptr;
  bool m_newsPollReady = false;
  int m_tipCountdown = 0;
  int m_tipIndex = 0;
  engine2d::CCNode* m_tipButton = nullptr;
  int m_tipUid = 0;
  engine2d::CCSprite* m_arrow = nullptr;
  std::string m_imageName;
  int m_vipPointsPending = 0;
};

}  // namespace TillKeep
