#pragma once
// The circus's treasure-box game: a game of five boxes started for 3 cash,
// the boxes opened one after another, each reward shown by a short
// animation on its own panel, the monkey's two ways out (pay to open his box
// again, or take one earlier reward picked by the server), and the result
// panel whose collection hands the rewards out (animals into the zoo-animal
// house, the rest flown to the HUD). Over the five boxes lies the board:
// progress icons, box numbers, reward icons and counts, the highlight of the
// box that may be opened next and a pet picture that fades in and out.
// All state is the treasure controller's; the dialog keeps no copy.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "View/Dlg/TKNewBox/TKNewBoxLayerBase.h"

namespace TillKeep {

class TKNewBoxLayer : public TKNewBoxLayerBase {
 public:
  static constexpr int kBoxes = 5;
  static constexpr int kStartPrice = 3;
  static constexpr int kPets = 10;
  static const int kPetIds[kPets];

  static TKNewBoxLayer* shared();
  static bool hasShared() { return s_shared != nullptr; }
  TKNewBoxLayer();
  ~TKNewBoxLayer() override;

  void onEnter() override;
  void onExit() override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;

  void onAnimationBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void onBoxClick(engine2d::CCObject* sender, unsigned int event) override;
  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void onEndGetResultBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void onGetOneClick(engine2d::CCObject* sender, unsigned int event) override;
  void onMonkeyGetRewardClick(engine2d::CCObject* sender, unsigned int event) override;
  void onOpenContinueClick(engine2d::CCObject* sender, unsigned int event) override;
  void onMonkeyUseCashClick(engine2d::CCObject* sender, unsigned int event) override;
  void onOpenOneClick(engine2d::CCObject* sender, unsigned int event) override;

  // -- panels
  void initLayerData();
  void bindTextData();
  void bindNoRewardData();
  void bindStartData();
  void bindOtherData();
  void bindMonkeyRewardData();
  void bindAllRewardData(bool fromRandom);
  void bindAnimationData();
  void randomRewardShow(engine2d::CCObject* object);
  /// End of a reward flight: credits the reward dictionary `data`.
  void rewardbackFunc(engine2d::CCNode* icon, void* data);

  // -- the board
  void createProgressBar();
  void bindGetRewardInfo();
  void hideNumText();
  void playCanOpenAnimation(engine2d::CCObject* box);
  void hideHintSprite();
  void playHintRewardAnimation();
  void updateSpriteFrame();
  void playRewardAnimation(engine2d::CCObject* object);
  void showRewardAnimation();
  void stopAnimation();

  engine2d::CCProgressTimer* getProgressTimer(int box) const;
  engine2d::CCLabelTTF* getBoxNumber(int box) const;
  engine2d::CCSprite* getHintSprite() const { return m_hintSprite; }
  int getHintIndex() const { return m_hintIndex; }
  /// The picture the pet hint shows now ("" before the first).
  const std::string& getHintPicture() const { return m_hintPicture; }
  /// Reward icon (tag b), highlight (10 + b) and count (110 + b) of box b.
  engine2d::CCNode* boardChild(int tag) const;
  /// The start of a reward flight from box `box`, in world space.
  engine2d::CCPoint boxWorldPosition(int box) const;

 private:
  bool panelShown() const;
  void setTitle(const char* key);
  void showPanels(bool openOne, bool nextStage, bool animation, bool monkey, bool normal);
  void setIcon(engine2d::CCSprite* sprite, const std::string& image);
  void setMonkeyCashTitle(int price);
  void fadeIn(engine2d::CCLayerColor* colour);
  void openNext(int box);
  struct Collected;
  void handOut(const std::string& entry, int box, Collected& shown);
  /// A refused collection: what `shown` handed out goes back.
  void takeBack(Collected& shown);
  /// The collection's answer: its purse figures over the screen's.
  void takeFigures(engine2d::CCDictionary* data);

  static TKNewBoxLayer* s_shared;
  engine2d::CCProgressTimer* m_progressTimer[kBoxes] = {};
  engine2d::CCLabelTTF* m_boxNumLb[kBoxes - 1] = {};
  engine2d::CCSprite* m_hintSprite = nullptr;
  int m_hintIndex = 0;
  std::string m_hintPicture;
  // The flights whose rewards have not landed yet (retained dictionaries).
  engine2d::CCArray* m_flights = nullptr;
  // Flights of a refused collection: they land as nothing (retained).
  engine2d::CCArray* m_dropped = nullptr;
};

}  // namespace TillKeep
