#pragma once
// The jigsaw board: one animal page at a time (36 squares over the animal's
// picture, the pig marker on its square, the page's texts), paging through
// the animal pages and one empty page behind them, the help page, the
// board tutorial's pointer and the play-time count-down. A tap on the
// marker's square takes a step in a random direction, a tap on a locked
// square buys it; the rest button buys every locked square, or replays a
// finished page; the receive button gives a finished page's animal.
//
// Every move shows at once and is then sent to the server, which draws the
// step and its reward itself: its answer's page, figures and cash replace
// the board's guesses, and a refusal undoes exactly that move.

#include <functional>
#include <map>
#include <string>

#include "View/Dlg/Jigsaw/TKJigsawDlgBase.h"

namespace TillKeep {

class TKGameJigsaw;
class TKNetCommand;
class TKPetNode;

/// Square tags (square i + 1 for entry i) and piece shapes (1 or 2).
extern const int buttons[36];
extern const int buttonImage[36];

class TKJigsawDlg : public TKJigsawDlgBase {
 public:
  static constexpr int kSquares = 36;
  static constexpr int kColumns = 6;

  static TKJigsawDlg* shared();
  static bool hasShared() { return s_shared != nullptr; }
  TKJigsawDlg();
  ~TKJigsawDlg() override;
  /// The board as a popup to show (itself).
  virtual TKPopup* getPopup() { return this; }

  void onGameTick() override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;

  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void onLiftClick(engine2d::CCObject* sender, unsigned int event) override;
  void onRightClick(engine2d::CCObject* sender, unsigned int event) override;
  void onRestClick(engine2d::CCObject* sender, unsigned int event) override;
  void onReceiveClick(engine2d::CCObject* sender, unsigned int event) override;
  void onAskClick(engine2d::CCObject* sender, unsigned int event) override;

  // -- the page
  void onReloadCurrentData();
  void onNetCmdSucc(engine2d::CCObject* result);
  void onNetCmdFail(engine2d::CCObject* result);
  void onLoadPuzzleData();
  void onNullPuzzle(bool fromPaging);
  void onChangeClick(int direction);

  // -- the board
  void createKeyPuzzle();
  void setKeyBackGround(int index);
  void setKeyNowBackGround(int index);
  bool isInPut(int square);
  bool isContain(std::vector<std::string> list, int number);
  /// Centre of square `square`'s button in the board's space.
  static engine2d::CCPoint squarePosition(int square);

  // -- texts
  void refreshBtnState();
  void refreshKeyBtn();
  void onLockList();
  void updateDate();
  void onProgress(int points);
  void xunyangzhiText(std::string points);
  std::string getStepStr();

  // -- tutorial pointer
  void loadTutorials(engine2d::CCPoint point);
  void onTutorialAction();

  // -- play
  void onTouchDonw(engine2d::CCObject* sender, unsigned int event);
  void onMoveStep(int square);
  void onMobile(int square);
  void playAni(std::string itemId, std::string count);
  void removeBack(engine2d::CCNode* node, void* data);
  void buySetp(int square);
  void onReset();
  void showAnimalBook(float dt);

  /// Sends a move the board (or its confirmation) has shown already;
  /// `cashTaken` is the cash taken for it. The answer's page, figures and
  /// cash replace the shown ones; a refusal gives the cash back and puts
  /// the page as it was before this move, and runs `undoMore` (what else
  /// the move showed, such as an animal put in the house).
  void sendPlay(TKNetCommand* command, int cashTaken,
                std::function<void()> undoMore = std::function<void()>());
  /// Moves sent and not answered yet (a step waits for them).
  int getPendingPlays() const { return m_pending; }

  TKPetNode* getPetNode() const { return petNode; }
  engine2d::extension::CCControlButton* getPieceButton(int index) const {
    return index >= 0 && index < kSquares ? pieceButtons[index] : nullptr;
  }
  bool getIsHelpShown() const { return isHelpShown; }
  bool getIsReplayMode() const { return isReplayMode; }

 private:
  static TKJigsawDlg* s_shared;
  TKGameJigsaw* model();
  /// The board shows the page again when it is on screen.
  void redrawIfShown();
  void setLook(int index, const char* prefix);

  TKPetNode* petNode = nullptr;
  engine2d::extension::CCControlButton* pieceButtons[kSquares] = {};
  std::map<int, engine2d::CCSprite*> starSprites;
  bool isHelpShown = false;
  bool isReplayMode = false;
  int m_pending = 0;
  engine2d::CCArray* m_flights = nullptr;  // reward dictionaries in flight
};

}  // namespace TillKeep
