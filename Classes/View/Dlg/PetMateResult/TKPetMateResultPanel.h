#pragma once
// The breeding result: after a mating the mate house shows the young the
// server announced as one or two gift boxes. The player opens the boxes,
// may buy the second young (the twin) for cash when its row offers it, and
// collects: "ZooCmd" "doBorn" goes out, the young join the zoo-animal house
// and the breeding cycle ends. The server decides: a refused collection takes
// the young (and a twin's price) back and leaves them waiting.
//
//   TKPetMateResultPanel::shared()->setViewData(scale, point);
//   TKPopupManager::shared()->showPopup(TKPetMateResultPanel::shared(), true, nullptr,
//                                       nullptr, true);

#include <string>
#include <vector>

#include "View/Dlg/PetMateResult/TKPetMateResultPanelBase.h"

namespace TillKeep {

class TKPetMateResultPanel : public TKPetMateResultPanelBase {
 public:
  static TKPetMateResultPanel* shared();
  /// The panel made so far, or null (tests).
  static TKPetMateResultPanel* current();

  TKPetMateResultPanel();
  ~TKPetMateResultPanel() override;

  void initialize() override;
  void onActive() override;
  void close() override;
  void purgePopup() override;

  void onclickOneHandler(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onclickTwoHandler(engine2d::CCObject* sender, unsigned int controlEvent) override;
  /// Collect.
  void onfreePushHanderClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onBuyTwinClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onCloseButtonClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onNoNeedHandlerClick(engine2d::CCObject* sender, unsigned int controlEvent) override;

  void setViewData(float scale, engine2d::CCPoint point);
  /// The collect group hides; the twin's price shows while it is offered.
  void showChooseState();
  /// Tells the server, adds the young to the zoo-animal house and ends the
  /// breeding cycle.
  void doGetResultcmd();
  void slowClose(float dt);

  bool isBoxOneOpened() const { return boxOneOpened; }
  bool isBoxTwoOpened() const { return boxTwoOpened; }
  int getChooseState() const { return chooseState; }
  bool isTwinBought() const { return twinBought; }
  /// The young whose book page the panel shows once it has closed (0: none).
  int getBookAnimalId() const { return bookAnimalId; }
  const std::vector<std::string>& getChildren() const { return children; }
  engine2d::CCSprite* getRainbow(int box) const { return box == 1 ? rainbowOne : rainbowTwo; }
  engine2d::CCSprite* getLid(int box) const { return box == 1 ? lidOne : lidTwo; }

 private:
  /// The item id of young `i` (0 or 1), 0 when the text lacks it.
  int childId(size_t i) const;

  bool boxOneOpened = true;
  bool boxTwoOpened = true;
  float viewScale = 1.0f;
  engine2d::CCPoint viewPoint;
  int chooseState = 0;
  engine2d::CCSprite* rainbowOne = nullptr;
  engine2d::CCSprite* rainbowTwo = nullptr;
  engine2d::CCSprite* lidOne = nullptr;
  engine2d::CCSprite* lidTwo = nullptr;
  std::vector<std::string> children;
  bool twinBought = false;
  int twinPrice = 0;
  int bookAnimalId = 0;
  bool bookReplacedPanel = false;
};

}  // namespace TillKeep
