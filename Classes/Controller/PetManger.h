#pragma once
// The manager of every animal that walks about the shown farm: the pets of
// the pet houses, the zoo animals, the herding dog and the friends' animals
// visiting. It keeps their views in drawing order, runs their one-second
// tick (feeding the hungry pets at filled bowls, the dog's and the rabbits'
// sounds, saving where the zoo animals stand) and their frame tick (drawing
// order against the buildings), calls the animals of a house home, answers
// the animal queries of the zoo's buildings and dialogs, and holds the state
// of the breeding.
//
//   PetManger::shared()->start();   // after the farm's objects are placed
//   PetManger::shared()->stop();    // when the farm is cleared

#include <map>
#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKAnimalRateDefault;
class TKCommandUndo;
class TKIsoNewAnimal;
class TKIsoNewAnimalHouse;
class TKIsoPet;
class TKIsoPetHouse;
class TKNewAnimal;
class TKNewAnimalHouse;
class TKPetBuilding;
class TKPetNode;
class TKTile;

class PetManger : public engine2d::CCObject {
 public:
  /// Made on first use; never freed.
  static PetManger* shared();

  virtual bool getIsMating() { return isMating; }
  virtual void setIsMating(bool mating) { isMating = mating; }
  virtual bool getNeedRecord() { return needRecord; }
  virtual void setNeedRecord(bool record) { needRecord = record; }
  virtual bool getMateIsDirty() { return mateIsDirty; }
  virtual void setMateIsDirty(bool dirty) { mateIsDirty = dirty; }
  virtual std::string getChildrenData() { return childrenData; }
  virtual void setChildrenData(const std::string& data) { childrenData = data; }
  virtual int getGet_twin() { return get_twin; }
  virtual void setGet_twin(int twin) { get_twin = twin; }
  virtual int getAniHomeDataId() { return aniHomeDataId; }
  virtual void setAniHomeDataId(int id) { aniHomeDataId = id; }
  virtual TKNewAnimalHouse* getAniHome() { return aniHome; }
  /// Retains the new house, releases the old one.
  virtual void setAniHome(TKNewAnimalHouse* house);
  virtual TKIsoPet* getpet1() { return pet1; }
  virtual void setpet1(TKIsoPet* view);
  virtual TKIsoPet* getpet2() { return pet2; }
  virtual void setpet2(TKIsoPet* view);
  virtual TKIsoPet* getbron() { return bron; }
  virtual void setbron(TKIsoPet* view);
  virtual int getSwimCount() { return swimCount; }
  virtual void setSwimCount(int count) { swimCount = count; }

  // -- lifecycle and ticks -----------------------------------------------------
  /// Brings a friend's visiting mate back, resets every animal, reads the
  /// saved places and schedules the ticks (once).
  void start();
  /// Unschedules the ticks and lets go of every animal view.
  void stop();
  /// Once a second on the own farm: sounds, feeding, saving places.
  void onGameTick(float dt);
  /// 24 times a second: the animals' drawing order against the buildings.
  void onEnterFrame(float dt);
  /// Sorts the animal list by depth (iso x + y), swimmers by screen height.
  void sortAllChildren();
  bool isStarted() const { return started; }

  // -- views -------------------------------------------------------------------
  /// A pet of a pet house: slot `dataId` of `house`, from its pet text
  /// ("itemId:eatTime:harvestTime").
  TKIsoPet* addPet(const std::string& petString, int dataId, TKPetBuilding* house);
  /// A zoo animal of `house` from its animal text; null for an unknown kind
  /// or a friend's animal whose visit is over.
  TKIsoNewAnimal* addNewAnimal(const std::string& animalString, int dataId,
                               TKPetBuilding* house, bool friendAnimal, bool friendMate,
                               bool atDoor);
  /// The herding dog.
  void addHerdingdog();
  /// Takes the herding dog off the farm (a refused seven-day claim).
  void removeHerdingdog();
  /// The friend's animal that visits for mating, or null.
  TKIsoNewAnimal* addFriendMateAni();
  /// Takes a zoo animal off the farm (the rest of its house move up a place).
  void deletanimal(TKIsoPet* view);
  /// Puts a view into the stage's building layer and the animal list.
  void addAnimalView(TKIsoPet* view);
  /// The pet of slot `slot` of `house`, or null.
  TKIsoPet* findPet(TKPetBuilding* house, int slot);
  /// Takes a pet off the farm.
  void removePet(TKIsoPet* view);
  /// The zoo-animal house view on the stage, or null.
  TKIsoNewAnimalHouse* getIsoNewAnimalHouse();
  /// The notice for an animal won while the farm has no animal house yet:
  /// it names the level at which the house comes.
  static std::string noAnimalHouseNotice();

  // -- calling home ------------------------------------------------------------
  /// The animals of house kind `houseItemId`: with `harvest` the sleeping
  /// ones give their product; else with `run` all walk to the house at
  /// (x, y).
  void whistleHouse(int houseItemId, int x, int y, bool harvest, bool run);
  /// Calls the zoo animals into their house.
  void pushAnimals();
  void addToHomePtarr(TKTile* tile);
  bool isUsedTile(TKTile* tile);
  /// Animals still walking home after a call; -1 when no call runs.
  int getRunningHomeCount() const { return runningHomeCount; }
  void setRunningHomeCount(int count) { runningHomeCount = count; }

  // -- feeding -----------------------------------------------------------------
  /// Sends `pet` to the first filled bowl of a house of its kind: the feed
  /// entry {"dataid", "pet_index", "target_id"}, or null.
  engine2d::CCDictionary* getEatBuilding(TKIsoPet* pet);

  /// One pet of a feed reply: fed (with the server's eat time) or not.
  struct FeedAnswer {
    int dataId = 0;
    int petIndex = 0;
    bool fed = false;
    int eatTime = 0;
  };
  /// The "refused" and "fed" entries of a feed reply's data, in that order;
  /// entries without "dataid" and "pet_index" are left out.
  static void readFeedReply(engine2d::CCDictionary* data, std::vector<FeedAnswer>& answers);

  // -- queries (new autoreleased arrays) ---------------------------------------
  engine2d::CCArray* getAnimalList() { return animalList; }
  engine2d::CCArray* getMyPetData() { return myPetData; }
  engine2d::CCArray* getMyPetArray();
  engine2d::CCArray* getSwimmingPetArray();
  engine2d::CCArray* getInRutPetArray();
  engine2d::CCArray* getCanSwimPetArray(bool onlyClean);
  void sortSwimPetArray(engine2d::CCArray* views);
  engine2d::CCArray* getCanPlayBoatArr();
  /// The roaming zoo animals of `breed`, outside the animal rail or inside.
  engine2d::CCArray* getCanPlayPetArray(const std::string& breed, bool outside);
  engine2d::CCArray* getMateHousePetArray();
  engine2d::CCArray* getMatablePetArray(const std::string& breed, const std::string& petId);
  TKAnimalRateDefault* getAnimalRateByKey(const std::string& key);
  /// The material text of house level `level`, "" when unknown.
  std::string getLevelupMaterial(int level);
  /// A random temperament 1..5.
  int getAnimalPropertyType();
  TKIsoNewAnimal* getTApet();
  void setTaPet(TKIsoNewAnimal* animal) { taPet = animal; }

  // -- load-game data ----------------------------------------------------------
  /// Keeps a dictionary (retained); anything else changes nothing.
  void initRate(engine2d::CCObject* rate);
  void initUpdate(engine2d::CCObject* update);
  engine2d::CCDictionary* getRateData() { return rateData; }
  engine2d::CCDictionary* getUpdateData() { return updateData; }
  /// Forgets the own zoo animals (a new world follows).
  void clearMyPetData();
  /// Reads the saved places of the zoo animals.
  void initAniLocDic();
  engine2d::CCDictionary* getAniLocDic() { return aniLocDic; }
  /// Writes where every animal stands ("id:x,y;id:x,y").
  void saveLocations();

  // -- move mode ---------------------------------------------------------------
  void setMoveableState(TKIsoNewAnimal* animal);
  void cancelMoveableState(TKIsoNewAnimal* animal);

  // -- breeding ----------------------------------------------------------------
  /// Mates `animal` with `partner` (a friend's animal visiting when
  /// `friendPartner`): both are marked as mating, the request goes out and
  /// the mating animation plays. isMating holds until the server answers; a
  /// refusal puts both animals, friendMateId, get_twin and mateIsDirty back
  /// and returns the `sPoints` cash and the rate items of `addRate` that the
  /// caller charged for it. While a mating waits for its answer, or when the
  /// own partner has left the farm, nothing starts (isMating stays false):
  /// charge only when getIsMating() is true after the call.
  void breed2(TKIsoNewAnimal* animal, TKNewAnimal* partner, int getTwin,
              const std::string& addRate, int reserved, int sPoints, bool friendPartner,
              int takeBathe);
  void mateCompleteCallBack2(TKIsoNewAnimal* animal, TKNewAnimal* partner, int getTwin,
                             const std::string& addRate, int sPoints, bool friendPartner,
                             int takeBathe);
  void runCompleteCallBack();
  void mateCompleteBack(engine2d::CCObject* sender);
  void onMerchantsBack(engine2d::CCObject* result);
  /// The mating data of the load-game answer ("zoos" / "0").
  void parseMateData(engine2d::CCDictionary* mate);
  bool hasMate();
  bool hasMateInFriendHome();
  bool needMateGuide();
  bool isHouseFull(bool rewardRule);
  void bornComplete();
  const std::string& getFriendMateId() const { return friendMateId; }
  void setFriendMateId(const std::string& id) { friendMateId = id; }

  // -- sounds ------------------------------------------------------------------
  int getHerdingDogCountdown() const { return herdingDogCountdown; }
  void setHerdingDogCountdown(int ticks) { herdingDogCountdown = ticks; }
  int getRabbitCountdown() const { return rabbitCountdown; }
  void setRabbitCountdown(int ticks) { rabbitCountdown = ticks; }
  int getLocationTick() const { return locationTick; }

 protected:
  PetManger();

  /// A pet sent to a bowl by one feed command, and what it had before.
  struct FeedEntry {
    TKIsoPet* pet;
    TKIsoPetHouse* house;
    int bowl;
    int feedTime;
    bool hadProduct;
  };
  /// Tells the server which pets eat; a pet the server did not feed goes
  /// hungry again.
  void sendFeed(engine2d::CCArray* feed, const std::vector<FeedEntry>& feeders);
  /// The mate request with `undo` as its answer's handlers (null: the
  /// answer only sets the young).
  void mateCompleteCallBack2(TKIsoNewAnimal* animal, TKNewAnimal* partner, int getTwin,
                             const std::string& addRate, int sPoints, bool friendPartner,
                             int takeBathe, TKCommandUndo* undo);

  bool isMating = false;
  bool needRecord = false;
  bool mateIsDirty = false;
  int runningHomeCount = -1;
  std::string childrenData;
  int get_twin = 0;
  int aniHomeDataId = 0;
  TKNewAnimalHouse* aniHome = nullptr;
  engine2d::CCArray* animalList = nullptr;
  engine2d::CCArray* myPetData = nullptr;
  bool started = false;
  TKIsoPet* pet1 = nullptr;
  TKIsoPet* pet2 = nullptr;
  TKIsoPet* bron = nullptr;
  engine2d::CCDictionary* rateData = nullptr;
  engine2d::CCDictionary* updateData = nullptr;
  TKPetNode* mateNode = nullptr;
  TKIsoNewAnimal* taPet = nullptr;
  engine2d::CCArray* homePtarr = nullptr;
  int herdingDogCountdown = 0;
  int rabbitCountdown = 0;
  int locationTick = 0;
  engine2d::CCDictionary* aniLocDic = nullptr;
  int swimCount = 0;
  std::string friendMateId;
};

}  // namespace TillKeep
