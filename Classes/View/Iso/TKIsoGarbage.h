#pragma once
// The view of an obstacle (wild trees, stones, a broken workshop) on the
// farm stage. The player clears one by dragging its tool from the tap menu
// onto it: the tool is used up, the obstacle is felled, the server is told
// and experience flies to the HUD. Trees sway now and then.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKGarbages;
class TKGarbageDefault;
class TKStandaloneProgressAnimation;

class TKIsoGarbage : public TKIsoEntity {
 public:
  static TKIsoGarbage* create();
  ~TKIsoGarbage() override;

  bool init() override;
  void initSkin() override;
  void dispose() override;
  bool checkOver(int gx, int gy) override;
  using TKIsoEntity::checkOver;
  void onClick() override;
  void onFingerOver() override;
  void onEnterFrame() override {}
  engine2d::CCArray* currentActionTools() override;
  void onGameTick() override;
  void buyNeedSourceBack() override;
  /// Frees only the cells this obstacle holds; a patch marking on them
  /// stays with its patch.
  void clearTiles() override;
  /// Flies the clearing experience to the HUD.
  virtual void collect();

  /// Clears the obstacle; `useCash` 1 when its tool was just bought.
  void doDestroyGarbageAction(int useCash);
  void showDestroyProgressBar();
  void destroyCollect();
  void clearDisplayObject();
  void onMerchantsBack(engine2d::CCObject* response);
  void swayActionCallback();

  /// The server's answer to the clearing.
  void onDestroyDone(engine2d::CCObject* response);
  void onDestroyRefused(engine2d::CCObject* response);

  TKGarbages* getGarbageModel();
  TKGarbageDefault* getRow();
  /// The experience of clearing: the part of "clean_output" after its
  /// first ":", or the whole text.
  std::string getCleanExp();
  bool getIsSwaying() const { return isSwaying; }
  bool getIsDestroying() const { return isDestroying; }
  TKStandaloneProgressAnimation* getDestroyAnimation() { return destroyAnimation; }
  /// Is one of the four tree kinds (they sway and fall as trees)?
  bool isTree();

 protected:
  // Removes the obstacle once the felling has ended and the server agreed.
  void finishWhenDone();

  bool isSwaying = false;
  bool isDestroying = false;
  TKStandaloneProgressAnimation* destroyAnimation = nullptr;
  // The clearing on its way: the felling's end and the server's answer.
  bool fellingDone = false;
  bool replyDone = false;
  int usedCash = 0;
};

}  // namespace TillKeep
