#pragma once
// The hub of the running game: what the farm shows (the own farm or a
// friend's), the one-second and per-frame ticks with their name-keyed queues,
// the background bookkeeping and the relogin, the login and load-game
// commands and the parsing of their answers, the push token, the user data,
// the pet messages and the statistics requests. Main thread only.
//
// The game scene drives it: doOnEnterFrame every frame, doOnGameTick every
// second, registerForNotify once when it enters.

#include <string>

#include "Ext/CCSafeObject.h"
#include "engine2d.h"

namespace TillKeep {

class TKPlayer;
class TKIsoEntity;
class TKGameIsoStageLayer;
class TKGameUILayer;
class TKViewport;
class TKIsoEntity;
struct GridPoint;

class TKGameController : public engine2d::CCObject {
 public:
  /// The controller, made on first use; never destroyed while the process
  /// runs.
  static TKGameController* shared();
  ~TKGameController() override;

  // -- state ------------------------------------------------------------------
  virtual engine2d::CCDictionary* getthiefmessage() { return m_thiefMessage.getObject(); }
  virtual void setthiefmessage(engine2d::CCDictionary* message) {
    m_thiefMessage.setObject(message);
  }
  virtual TKGameIsoStageLayer* getIsoStage() { return m_isoStage; }
  virtual void setIsoStage(TKGameIsoStageLayer* stage) { m_isoStage = stage; }
  virtual TKGameUILayer* getUILayer() { return m_uiLayer; }
  virtual void setUILayer(TKGameUILayer* layer) { m_uiLayer = layer; }
  virtual TKViewport* getMapViewport() { return m_mapViewport; }
  virtual void setMapViewport(TKViewport* viewport) { m_mapViewport = viewport; }
  /// The player of the friend whose farm is shown; null on the own farm.
  virtual TKPlayer* getNeighbor() { return m_neighbor; }
  /// The controller keeps a reference to the friend shown (clearing the
  /// world lets it go).
  virtual void setNeighbor(TKPlayer* neighbor);
  /// True until the first load-game answer has been parsed.
  virtual bool getIsFirstLoading() { return m_isFirstLoading; }
  virtual void setIsFirstLoading(bool first) { m_isFirstLoading = first; }
  /// True at start and whenever the game returned to the foreground; the
  /// reply metadata handler clears it when it takes the server time again.
  virtual bool getIsInForeGround() { return m_isInForeGround; }
  virtual void setIsInForeGround(bool inForeground) { m_isInForeGround = inForeground; }
  virtual bool getIsFriendListLoaded() { return m_friendListLoaded; }
  virtual bool getIsFriendInfoLoaded() { return m_friendInfoLoaded; }
  virtual bool getIsRecommendFriendListLoaded() { return m_recommendListLoaded; }
  /// The wishing-well settings of the load-game answer ("wishingWellCfg").
  virtual engine2d::CCDictionary* getWishWellDic() { return m_wishWellDic; }
  virtual void setWishWellDic(engine2d::CCDictionary* dict);
  /// The pet messages of the animal house (records of getPetMessage).
  virtual engine2d::CCArray* getPetMessageArr() { return m_petMessageArr; }
  virtual void setPetMessageArr(engine2d::CCArray* messages);
  /// Seconds since the epoch when the game went to the background; 0 when
  /// it is not there.
  virtual long getRunInBkTimeStamp() { return m_runInBkTimeStamp; }
  virtual void setRunInBkTimeStamp(long stamp) { m_runInBkTimeStamp = stamp; }

  /// True while a friend's farm is shown.
  bool isVisitFriendHome() { return m_neighbor != nullptr; }
  /// True while a neighbour's world is being fetched: the ticks are skipped.
  bool isLoadingWorld() { return m_loadingWorld; }
  void setLoadingWorld(bool loading) { m_loadingWorld = loading; }
  /// True until the first reply with metadata has been handled (the network
  /// layer then takes the server time from it).
  bool isFirstReply() { return m_serverTimePending; }
  void setFirstReply(bool first) { m_serverTimePending = first; }
  /// The "UpdateUrl" of a version-refused login.
  const std::string& getUpdateUrl() const { return m_updateUrl; }
  void setUpdateUrl(const std::string& url) { m_updateUrl = url; }
  bool isMarketFlag() const { return m_marketFlag; }
  void setMarketFlag(bool flag) { m_marketFlag = flag; }
  int getMagicFruitId() const { return magicFruitId; }
  void setMagicFruitId(int id) { magicFruitId = id; }
  engine2d::CCArray* getBuyingEntityArr() { return buyingEntityArr; }
  int getLastBuyItemId() const { return lastBuyItemId; }
  void setLastBuyItemId(int id) { lastBuyItemId = id; }
  const std::string& getLastBuyItemType() const { return lastBuyItemType; }
  void setLastBuyItemType(const std::string& type) { lastBuyItemType = type; }
  int getVisitStartTime() const { return m_visitStartTime; }
  void setVisitStartTime(int time) { m_visitStartTime = time; }
  bool isReopenStall() const { return m_reopenStall; }
  void setReopenStall(bool reopen) { m_reopenStall = reopen; }
  /// The market building's tap opens the stall dialog only while this is
  /// set (the stall dialog sets it when it closes; the tap clears it).
  bool isStallTapGate() const { return m_stallTapGate; }
  void setStallTapGate(bool open) { m_stallTapGate = open; }
  int getStatRequestCount() const { return statRequestCount; }
  bool isTokenSent() const { return tokenSent; }
  int getShakeToggle() const { return m_shakeToggle; }

  // -- notifications, queues and ticks ------------------------------------------
  /// Observes "MReloadGame", "MReloginGame", "MUserShake", "MRunBackground"
  /// and "MRunForeground".
  void registerForNotify();
  /// Registers `object` under `name`; another object under the same name is
  /// replaced (the new one goes last), the same object again changes nothing.
  void addGameTickQueue(const std::string& name, engine2d::CCObject* object);
  void removeGameTickQueue(const std::string& name);
  void addEnterFrameQueue(const std::string& name, engine2d::CCObject* object);
  void removeEnterFrameQueue(const std::string& name);
  /// The one-second tick: dialogs of the queue, the bird song, the energy
  /// refresh.
  void doOnGameTick();
  void onGameTickSound();
  void _updateEnergyBack(engine2d::CCObject* result);
  /// The per-frame tick: dialogs of the queue, the tutorials, the HUD's and
  /// the tap menu's tutorial ticks.
  void doOnEnterFrame();
  void shakeChest(engine2d::CCObject* object);
  void onReloadGameNotified(engine2d::CCObject* object);
  void onReloginGameNotified(engine2d::CCObject* object);
  void runEnterBackGroundNotified(engine2d::CCObject* object);
  void runEnterForeGroundNotified(engine2d::CCObject* object);

  // -- login and relogin ----------------------------------------------------------
  static void doLoginNew(engine2d::CCCallFuncO* success, engine2d::CCCallFuncO* fail);
  static void doLoadGame(engine2d::CCCallFuncO* success, engine2d::CCCallFuncO* fail);
  void doLoadWorld(engine2d::CCCallFuncO* success, engine2d::CCCallFuncO* fail);
  /// Logs in again from scratch: the world cleared, new empty models,
  /// "LoginNew".
  /// One at a time: asked for again while its "LoginNew" waits for the
  /// answer, nothing more happens.
  void relogin(bool showLoading);
  /// Whether a relogin waits for its answer.
  bool isReloginInFlight() const { return m_reloginInFlight; }
  /// Forgets the relogin in flight: its answer will not come (the network
  /// layer it went through was made again).
  void forgetRelogin() { m_reloginInFlight = false; }
  void doRelogin();
  static void showLoadingScreen();
  void onReloginNewSuccess(engine2d::CCObject* result);
  void onReloginNewFail(engine2d::CCObject* result);
  /// Claims the social-network bonus once per player
  /// ("other/GetAwardFivePoints"); nothing when the player has it.
  void claimSocialBonus();
  /// The bonus claim's answers: the player's cash becomes the answer's.
  void onSocialBonusClaimed(engine2d::CCObject* result);
  void onSocialBonusRefused(engine2d::CCObject* result);
  static void showServerErrorPopup(const std::string& info, engine2d::CCCallFunc* okFunction,
                                   engine2d::CCCallFunc* cancelFunction, const std::string& okText,
                                   const std::string& cancelText, const std::string& type,
                                   engine2d::CCCallFunc* closeFunction);
  /// Opens the update page (https only) and ends the process.
  void versionUpdateCallback();
  /// Relogins that failed in a row since the last successful one.
  int getReloginFailures() const { return m_reloginFailures; }
  /// The wait before the next automatic relogin after `failures` failures
  /// in a row: 1, 2, 4, ... seconds, at most 60.
  static float reloginBackoff(int failures);
  /// Most automatic relogins in a row; after them the error dialog waits for
  /// the player.
  static const int kMaxAutoRelogins = 5;

  // -- answer parsing -------------------------------------------------------------
  void parseLoginSuccessData(engine2d::CCDictionary* login);
  void parseLoadGameSuccessData(engine2d::CCDictionary* loadGame);
  void parseNewspaperListData(engine2d::CCDictionary* loadGame);
  void readNewspaperList(engine2d::CCObject* result);
  void doLoadGameSuccess(engine2d::CCObject* result);
  /// The integer of `key` (0 when missing); `defaultValue` only for a null
  /// record.
  int getFlagValue(engine2d::CCDictionary* record, const std::string& key, int defaultValue);

  // -- push token, user data, pet messages ---------------------------------------
  void onSendToken(engine2d::CCObject* sender);
  void _doLoadUserData();
  void _doLoadUserDataSucc(engine2d::CCObject* result);
  void setPetMessage(int key, engine2d::CCString* message);
  /// A new pet-message array (retained once for the caller).
  engine2d::CCArray* getPetMessage();

  // -- statistics -----------------------------------------------------------------
  void statLog(const char* message);
  void statLogInfo(const char* format, ...) __attribute__((format(printf, 2, 3)));
  /// Sends the printf-formatted action line while "openStats" is on.
  void statAction(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void trackVisit();
  void trackUserLocale();
  void callJQApi(std::string params);
  void sendURLRequest(const std::string& url, const std::string& body);
  void sendURLRequest(const std::string& url);
  /// The statistics salt: the first line of "stats.key" in the writable
  /// directory (or the file setStatKeyFilePath names); "" when missing.
  static std::string statSalt();
  static void setStatKeyFilePath(const std::string& path);
  /// Whether statistics may go to `url`: only to the game server's own
  /// host (scheme, host and port of the "gateway" setting).
  static bool isAllowedStatUrl(const std::string& url);
  /// Called with the message of every statLog, sent or not (tools and
  /// tests watch the statistics through it); null for none.
  static void setStatLogListener(void (*listener)(const char* message));

  // -- the shown world (placing, clearing, going home, friends) -------------------
  /// Places the player's map objects on the stage.
  void addPlayerMapObjects(TKPlayer* player);
  /// Shows the own farm again ("LoadWorld").
  void loadWorld(bool showLoading, bool reopen);
  /// Tears the shown world down: managers stopped, map and models disposed.
  void _clearCurData();
  /// Loads the friend list unless it is already loaded (or `force`).
  void doLoadFriendData(bool force);
  /// doLoadFriendData(true), as a command's reply callback.
  void reloadFriendList(engine2d::CCObject* unused);

  // -- world building and going home ---------------------------------------------
  /// Adds a view to the stage's building layer under `tag`; with `render`
  /// the layer is depth-sorted at once.
  void addToIsoStageLayer(TKIsoEntity* view, int tag, bool render);
  /// Places the player's obstacles and locked expansion patches.
  void addPlayerGarbage(TKPlayer* player);
  /// Places the event mushroom trees, each at a newly drawn cell.
  void addPlayerActivityGarbage(TKPlayer* player);
  /// Places the fixed service buildings and the animal zone's buildings.
  void addUnmoveableBuilding();
  void addUnmoveableBuildingByItemId(int itemId);
  /// The gift box is shown when the session's gift data was made before the
  /// player's last login.
  bool _isShowGiftBox();
  bool _hasGiftBox();
  /// Success answer of "LoadWorld": the own farm built again.
  void doLoadWorldSuccess(engine2d::CCObject* result);
  /// Stops the managers that act on the shown world.
  void _stopManagers();
  /// A cell for an event mushroom tree: drawn again (at most twice) while it
  /// falls on the right edge (x >= 54) or the band x >= 12, 20 <= y <= 33.
  static engine2d::CCPoint drawActivityGarbagePosition();
  /// Called with the step at the start of addPlayerMapObjects
  /// ("addPlayerMapObjects(player)"), loadWorld ("loadWorld(1,0)") and
  /// _clearCurData ("_clearCurData"), and the steps it runs of managers built
  /// in the game ("TKChestManager::loadRewardBox"); tools and tests follow the world's
  /// changes through it. Null for none.
  static void setWorldStepListener(void (*listener)(const char* step));
  /// Tells the listener of a step (nothing without one).
  static void reportWorldStep(const char* step);
  // -- expansion arches --------------------------------------------------------------
  // What the arch dialog does once the player agreed; it pays on the screen
  // at once and undoes it when the server refuses.
  /// Buys and opens expansion arch `itemId` for its cash; false when it is
  /// open already or the cash is short.
  bool unlockExpandArch(int itemId);
  // -- moving, rotating and buying map objects; neighbour visits -------------------
  /// True when `entity` may stand with its footprint origin on `cell` in
  /// `layer` (the stage's building layer); true when either is missing.
  bool canMoveCheck(engine2d::CCNode* layer, TKIsoEntity* entity, GridPoint& cell);
  /// The map-bounds and reserved-band test.
  bool moveCheck(TKIsoEntity* entity, GridPoint& cell);
  /// True when the footprint placed at `cell` collides with something in
  /// `layer`.
  bool moveCheckOver(engine2d::CCNode* layer, TKIsoEntity* entity, GridPoint& cell);
  /// Reports a finished move (the model holds the final cell); true.
  bool doMoved(engine2d::CCNode* layer, TKIsoEntity* entity);
  /// Sends "building/Move" with the model's cell; a refusal puts the object
  /// back where the server has it.
  void doMoveCmd(TKIsoEntity* entity);
  /// Turns the model to the other direction and sends "building/Rotate"; a
  /// refusal turns it back.
  void doRotateCmd(TKIsoEntity* entity);
  /// Where the server has `entity` as a move begins (while earlier moves of
  /// it are on the way, their answers tell instead): a refused move puts the
  /// object back where the server has it.
  void setMoveOrigin(TKIsoEntity* entity, const GridPoint& cell);
  /// Forgets where the server has the shown objects and the moves on their
  /// way: the world they belong to is cleared.
  void clearMoveState();
  void doMoveSuccess(engine2d::CCObject* result);
  void doRotateSuccess(engine2d::CCObject* result);
  /// Buys the view dropped on the stage (or places a stored copy of it).
  void doBuyIsoEntity(TKIsoEntity* entity);
  /// True for a special tree bought while a magic fruit is armed.
  bool isBuySpecialTree(int itemId);
  /// The reply of a purchase: the server's data id and placing time go to
  /// the purchase it answers.
  void _netCB1(engine2d::CCObject* result);
  /// Takes the price of one animal and flies it into `building`.
  void doBuyAnimal(int itemId, TKIsoEntity* building);
  /// Asks the server for a friend's farm and shows it when it arrives.
  void visitNeighbor(int fgameuid, const std::string& fuid, bool showTradeOnArrival);
  void _visitNeighborCB(engine2d::CCObject* result);
  void _visitNeighborFailedCB(engine2d::CCObject* result);
  void onLoadFriendListSuccess(engine2d::CCObject* result);
  /// Loads the friend counts of the shown player unless loaded (or `force`).
  void doLoadFriInfoData(bool force);
  void onLoadFriendInfoSuccess(engine2d::CCObject* result);
  /// Loads the recommended players once per login.
  void doLoadRecommendFriendData();
  void onLoadRecommendFriendListSuccess(engine2d::CCObject* result);
  /// Binds the connected social-network account and uploads its friends,
  /// both in one request.
  void sendBindAndFriendCommand(engine2d::CCObject* result, engine2d::CCCallFuncO* callback);
  /// Forgets that the friend lists were loaded (a new login loads them
  /// again).
  void clearFriendFlags();

 private:
  TKGameController();
  void runQueue(engine2d::CCDictionary* queue, bool gameTick);
  void addToQueue(engine2d::CCDictionary* queue, const std::string& name,
                  engine2d::CCObject* object);
  void scheduleRelogin();
  /// A login answer the game cannot use: reported, then the error dialog.
  void loginAnswerUnusable(const char* event);
  void autoRelogin(float dt);

  engine2d::extension::CCSafeObject<engine2d::CCDictionary*> m_thiefMessage;
  TKGameIsoStageLayer* m_isoStage = nullptr;
  TKGameUILayer* m_uiLayer = nullptr;
  TKViewport* m_mapViewport = nullptr;
  TKPlayer* m_neighbor = nullptr;
  bool m_isFirstLoading = true;
  bool m_isInForeGround = true;
  bool m_friendListLoaded = false;
  bool m_friendInfoLoaded = false;
  bool m_recommendListLoaded = false;
  engine2d::CCDictionary* m_wishWellDic = nullptr;
  engine2d::CCArray* m_petMessageArr = nullptr;
  std::string m_updateUrl;
  bool m_marketFlag = false;
  bool m_serverTimePending = true;
  int magicFruitId = 0;
  engine2d::CCDictionary* m_gameTickQueue = nullptr;
  engine2d::CCDictionary* m_enterFrameQueue = nullptr;
  bool m_loadingWorld = false;
  // A world is on the stage (placed and not cleared since).
  bool m_worldShown = false;
  int m_shakeToggle = 0;
  engine2d::CCArray* buyingEntityArr = nullptr;
  bool m_birdSongDue = true;
  int m_birdTickCounter = 0;
  int m_birdInterval = 0;
  int m_visitStartTime = 0;
  int statRequestCount = 0;
  bool m_reopenStall = false;
  bool m_stallTapGate = true;
  long m_runInBkTimeStamp = 0;
  engine2d::CCDictionary* petMessageDic = nullptr;
  bool tokenSent = false;
  int lastBuyItemId = 0;
  std::string lastBuyItemType;
  int m_reloginFailures = 0;
  bool m_reloginScheduled = false;
  bool m_reloginInFlight = false;
};

}  // namespace TillKeep
