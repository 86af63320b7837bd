#pragma once
// The tap menu of a map object: a small board next to the tapped object
// with its tools as round buttons, five to a page, and for producing objects
// a status bar with a speed-up button. A tool button is pressed and dragged
// onto the farm: the menu makes the drag cursor, and the object the cursor
// passes over or is dropped on acts on it; rotate, recover and mate buttons
// act at once. The same board serves as the rotate board after placing an
// object and as the monkey board. One board, built once and reused; never
// modal, so the farm stays touchable while it is open.

#include <string>
#include <vector>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class ProgressBar;
class TKCircleTabBar;
class TKIsoEntity;

/// Where the board stands relative to its object (lowered on compact
/// layouts); shared with the status bar's placement.
extern int marginwidth;
extern int marginheight;

class ClickTips : public GameUIFactory {
 public:
  static constexpr int kTag = 2403;
  static constexpr int kToolsPerPage = 5;
  /// Tag of the icon holder in a tool button's background and of the icon
  /// layer inside it.
  static constexpr int kIconTag = 1234;
  /// Tool kinds the menu treats specially.
  enum ToolKind {
    kItemTool = 0,
    kHarvestTool = 1,
    kPastureTool = 3,
    kRotate = 11,
    kRecover = 13,
    kMonkeyItem = 14,
    kCaress = 17,
    kMateAdult = 18,
    kAnimalFeed = 20,
    kMateYoung = 21,
    kMateHouseAnimal = 22,
    kFishpondTool = 23,
  };

  /// The menu, made on first use.
  static ClickTips* shared();
  /// The menu when it has been made, else null (never makes it).
  static ClickTips* peek();
  /// Makes `menu` the menu (tests: a recording one); null brings a new real
  /// one on the next use. The menu replaced is let go.
  static void useInstance(ClickTips* menu);

  ClickTips();
  ~ClickTips() override;

  // -- opening and modes ------------------------------------------------------------
  /// The normal board for `entity`; `itemId` is its configuration row's id.
  virtual void show(TKIsoEntity* entity, int itemId);
  /// The rotate board with the (name, kind) pairs of `toolPairs`.
  virtual void showRotate(TKIsoEntity* entity, engine2d::CCArray* toolPairs);
  /// The monkey board.
  virtual void showMonkeyTip(TKIsoEntity* entity);
  void showPopup() override;
  void close() override;
  void onEnter() override;
  void onExit() override;
  void initialize() override;
  void purgePopup() override;
  void dispose() override {}
  void onClose() override {}
  void onReloadCCB() override {}
  void onNodeLoaded(engine2d::CCNode*, engine2d::extension::CCNodeLoader*) override {}
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject*,
                                                           const char*) override {
    return nullptr;
  }
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual bool getHasTipsShow() { return hasTipsShow; }
  virtual ProgressBar* getprogressBar() { return progressBar; }
  virtual void setprogressBar(ProgressBar* bar);

  /// Places the board beside its object and moves it back inside the window;
  /// with `scrollMap` the farm scrolls by the same amount.
  void updatePosition(bool scrollMap);
  /// Switches the highlight of the menu's object.
  void setIsoHighLight(bool on);
  /// Rebuilds the status bar.
  void resetStatusBar();
  /// Shows the page that holds the tool `itemId`.
  virtual void refreshClickTipBtn(int itemId);
  /// The tutorial blink, every frame while a guide runs.
  void doOnGameTick();
  /// The status bar's speed-up, with the two-press cash confirmation.
  void speedUpClick();

  // -- touches the stage and the interface layer ask about ------------------------
  bool isTouchInBtn(engine2d::CCTouch* touch);
  bool isTouchInTipButtons(engine2d::CCTouch* touch);
  bool isTouchInMateBtn(engine2d::CCTouch* touch);
  bool isTouchInSpeedButon(engine2d::CCTouch* touch);
  bool isTouchInBuyCell(engine2d::CCTouch* touch);
  bool isTouchInRefreshBtn(engine2d::CCTouch* touch);
  bool isSpeedBtnVisible() { return speedBtnVisible; }
  /// A dragged tool released on cell (gridX, gridY).
  void doToolUpAction(int gridX, int gridY);
  /// The drag has ended: the pressed button comes back.
  void showClickButton();

  // -- icons of the tool buttons --------------------------------------------------
  /// The icon holder of tool `id` (null for an empty id or type name): the
  /// item's picture, with its count badge, drag arrow and order nail by kind
  /// unless `bare`.
  engine2d::CCNode* _menuDragIconMake(const std::string& id, const std::string& typeName,
                                      int count, int kind, bool bare, bool greyed);
  void _addItemNumber(engine2d::CCLayer* layer, int count, engine2d::CCSprite* item);
  void _addItemArrow(engine2d::CCLayer* layer, engine2d::CCSprite* item);
  void _addNail(engine2d::CCLayer* layer, engine2d::CCSprite* item);
  bool _needShowNail(int kind, const std::string& id);
  /// The care meter of a zoo animal: fills upwards to value / max.
  engine2d::CCLayer* menuCareIconMake(int value, int max);
  void updateMenuCareIcon(int value, int max);
  /// Writes `count` into the badge of both state backgrounds of `button`.
  void setTipButtonNumberTTFValue(engine2d::extension::CCControlButton* button, int count);

  // -- what the menu shows --------------------------------------------------------
  bool isWorkshop();
  bool isPasture();
  bool isCashMachine();
  TKIsoEntity* getEntity() { return entity; }
  /// The object disposed while it is the menu's object clears it.
  void forgetEntity(TKIsoEntity* disposed) {
    if (entity == disposed) entity = nullptr;
  }
  const std::string& getEntityItemIdText() const { return entityItemIdText; }
  const std::string& getEntityTypeName() const { return entityTypeName; }
  const std::string& getEntityName() const { return entityName; }
  int getMenuMode() const { return menuMode; }
  const std::vector<std::string>& getToolIds() const { return toolIds; }
  const std::vector<int>& getToolKinds() const { return toolKinds; }
  int getToolCount() const { return toolCount; }
  int getPageCount() const { return pageCount; }
  int getCurrentPage() const { return currentPage; }
  const std::string& getButtonToolId() const { return buttonToolId; }
  bool getHasRotateOrRecover() const { return hasRotateOrRecover; }
  engine2d::CCArray* getActiveButtons() { return activeButtons; }
  engine2d::CCSprite* getCurrentBackground() { return currentBackground; }
  /// The board background of a page of `count` (1 to 5) buttons.
  engine2d::CCSprite* getPageBackground(int count) { return tipMenus[count - 1]; }
  engine2d::extension::CCControlButton* getRefreshBtn() { return refreshBtn; }
  TKCircleTabBar* getPageDots() { return pageDots; }
  engine2d::CCNode* getPageDotsHolder() { return pageDotsHolder; }
  engine2d::extension::CCControlButton* getPressedButton() { return pressedButton; }
  const std::string& getBlinkItemId() const { return blinkItemId; }
  void setBlinkItemId(const std::string& id) { blinkItemId = id; }
  bool getCellDragOver() const { return cellDragOver; }
  void setCellDragOver(bool over) { cellDragOver = over; }
  /// The board's rectangle in its root's space (what must stay on screen).
  engine2d::CCRect getNodeRect();
  /// Whether the menu closes once a drag has started.
  bool _isAutoClose();

  // -- handlers -----------------------------------------------------------------------
  void _onTipButtonClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onRefreshBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void _onRefreshBtnClick();
  /// The workshop's upgrade button: the star dialog (the workshop panel's).
  void onUpgradeInfoClick(engine2d::CCObject* sender, unsigned int controlEvent);

 protected:
  void buildNormalBoard();
  void buildRotateBoard();
  void buildMonkeyBoard();
  void readEntity();
  void _configActionTool();
  void _showClickMenu();
  void _initialize();
  void _showButtons(int index, int page);
  void _initButtonSkinAndplayScale(engine2d::extension::CCControlButton* button,
                                   engine2d::extension::CCScale9Sprite* normal, int kind,
                                   const std::string& id);
  void playScale(engine2d::extension::CCControlButton* button);
  void stopButton(engine2d::extension::CCControlButton* button);
  void _configStatusBar();
  void setPosition();
  void startDrag(int tool);
  void matePath(int kind);
  engine2d::extension::CCControlButton* _getBtnByItemId(const std::string& id);
  bool buttonHit(engine2d::extension::CCControlButton* button, engine2d::CCTouch* touch);
  void appendTool(const std::string& id, int kind);
  void hideBoardExtras();

 private:
  static ClickTips* s_menu;

  TKIsoEntity* entity = nullptr;
  std::string entityItemIdText;
  std::string entityTypeName;
  std::string entityName;
  int menuMode = 0;
  engine2d::CCArray* rotatePairs = nullptr;  // not retained: used before show returns
  std::vector<std::string> toolIds;
  std::vector<int> toolKinds;
  engine2d::CCArray* toolEntities = nullptr;
  int toolCount = 0;
  int pageCount = 1;
  int currentPage = 1;
  int targetPage = -1;
  std::string buttonToolId;
  bool hasRotateOrRecover = false;
  engine2d::CCArray* activeButtons = nullptr;
  engine2d::CCArray* pageBackgrounds = nullptr;
  engine2d::CCArray* cellSprites = nullptr;
  engine2d::CCArray* cellLabels = nullptr;
  engine2d::CCArray* levelStars = nullptr;
  engine2d::CCSprite* currentBackground = nullptr;
  engine2d::extension::CCControlButton* pressedButton = nullptr;
  bool cellDragOver = false;
  std::string blinkItemId;
  bool speedBtnVisible = false;
  ProgressBar* progressBar = nullptr;
  bool hasTipsShow = false;
  TKCircleTabBar* pageDots = nullptr;
  engine2d::CCNode* pageDotsHolder = nullptr;
  float screenAspect = 0;
  float wideShift = 0;

  // Layout members.
  engine2d::extension::CCControlButton* tipButtons[5][5] = {};
  engine2d::CCSprite* tipMenus[5] = {};
  engine2d::extension::CCControlButton* refreshBtn = nullptr;
  engine2d::CCSprite* cells[9] = {};
  engine2d::CCLabelTTF* cellTTFs[9] = {};
  engine2d::CCLabelTTF* waitTTF = nullptr;
  engine2d::CCLabelTTF* buyCellTTF = nullptr;
  engine2d::extension::CCControlButton* buyCellButton = nullptr;
  engine2d::CCNode* buyCellButtonNode = nullptr;
  engine2d::CCSprite* buyCellSpr = nullptr;
  engine2d::CCSprite* levelstars[5] = {};
  engine2d::extension::CCControlButton* upgradeInfoBtn = nullptr;
  engine2d::CCLayer* upgradeInfoLayer = nullptr;
};

}  // namespace TillKeep
