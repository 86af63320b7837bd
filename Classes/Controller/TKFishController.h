#pragma once
// The fishponds of the farm: keeps the load-game "fishpond" text (the open
// ponds, "id:time" entries joined by ","), places the four ponds when a farm
// is built and draws the species of a catch. The random numbers of the ponds
// and their fish come from one source that tests can replace.

#include <functional>
#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKFishController : public engine2d::CCObject {
 public:
  /// The ponds, in the order locked ones are placed.
  static constexpr int kPondIds[4] = {280011, 280012, 280013, 280014};

  static TKFishController* shared();

  /// Keeps the load-game record's "fishpond" text (null when it has none).
  void start(engine2d::CCDictionary* loadGame);
  /// Places the ponds of the farm being built: the own farm's from the kept
  /// text, a visited friend's from the friend's world.
  void addFishBuild();
  /// Places the open ponds of `text`, then the others locked.
  void addLockedFishpond(const char* text);
  void addFishpondById(int id, int time, bool locked);
  /// True unless the pond is open on the farm placed last.
  bool isLock(int id);
  /// Notes a pond opened on the own farm at `time` (its cool-down start).
  void noteOwnPond(int id, int time);
  /// The species a catch with `bait` in pond `pondId` brings, as decimal
  /// text, or "" when none wins the draw.
  std::string getRandomFish(int pondId, int bait);

  engine2d::CCString* getFishpondText() { return fishpondText; }
  void setFishpondText(engine2d::CCString* text);
  const std::string& getKnownIds() const { return knownIds; }
  /// Forgets the kept text and the known ponds (tests, a new login).
  void reset();

  /// The open ponds of a "fishpond" text as (id, time); entries without an id
  /// and a time, or with the id of no pond, are skipped.
  static std::vector<std::pair<int, int>> parseFishpond(const std::string& text);

  /// Random numbers like rand() (0 .. RAND_MAX); tests set a seeded source,
  /// null restores the C library's.
  static void setRandomSource(std::function<int()> source);
  static int random();
  /// random() / RAND_MAX, in [0, 1].
  static float uniform();

 protected:
  TKFishController() = default;
  ~TKFishController() override;

 private:
  engine2d::CCString* fishpondText = nullptr;
  std::string knownIds;
};

}  // namespace TillKeep
