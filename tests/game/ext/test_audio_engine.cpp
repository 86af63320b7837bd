// The sound service's rules, seen through a recording audio player: file
// names, volumes scaled for the player and persisted, the music started
// once, the cue map and the effect limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ext/TKAudioEngine.h"
#include "Util/Conf/TKStaticData.h"
#include "gamekit/GameEnv.h"
#include "gamekit/RecordingAudioPlayer.h"

using gamekit::RecordingAudioPlayer;
using TillKeep::TKAudioEngine;
using TillKeep::TKStaticData;
using Calls = std::vector<std::string>;

namespace {

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { gamekit::useGameResources(); }  // volumes 1.0, never stored

  // A service made and initialised with the given stored volumes.
  TKAudioEngine& start(float music = 1.0f, float sound = 1.0f) {
    TKStaticData::shared()->setMusicVolume(music);
    TKStaticData::shared()->setSoundVolume(sound);
    engine.reset(new TKAudioEngine(&player));
    engine->init();
    return *engine;
  }

  RecordingAudioPlayer player;
  std::unique_ptr<TKAudioEngine> engine;
};

TEST(AudioFileName, CafAddedOnlyWithoutAnyDot) {
  struct Case {
    const char* name;
    const char* file;
  } const cases[] = {
      {"coin", "coin.caf"},         {"a.mp3", "a.mp3"},         {"x.caf", "x.caf"},
      {"dir.d/name", "dir.d/name"}, {"trailing.", "trailing."}, {"", ".caf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TKAudioEngine::getAudioFile(c.name), c.file) << c.name;
  }
}

TEST_F(AudioEngineTest, InitPreloadsAppliesScaledVolumesAndStartsTheMusic) {
  start();
  EXPECT_EQ(player.calls(),
            (Calls{"preloadEffect FarmPlant.caf", "preloadBackgroundMusic ingame_music_01.caf",
                   "setBackgroundMusicVolume 0.3", "setEffectsVolume 0.3",
                   "playBackgroundMusic ingame_music_01.caf 1"}));
  EXPECT_EQ(player.musicVolume(), static_cast<float>(1.0 * 0.3));
  EXPECT_TRUE(engine->isMusicStarted());
}

TEST_F(AudioEngineTest, MusicOffAtStartBeginsWithTheFirstVolumeAboveZero) {
  start(0.0f, 1.0f);
  EXPECT_TRUE(player.musicPlays().empty());
  EXPECT_EQ(player.musicVolume(), 0.0f);
  engine->playBackgroundMusic("ingame_music_01", true);  // still off: nothing
  EXPECT_TRUE(player.musicPlays().empty());
  engine->setBackgroundMusicVolume(1.0f);
  EXPECT_EQ(player.musicPlays(), (Calls{"ingame_music_01.caf"}));
  EXPECT_EQ(player.calls().back(), "playBackgroundMusic ingame_music_01.caf 1");
  EXPECT_FLOAT_EQ(player.musicVolume(), 0.3f);
  EXPECT_EQ(TKStaticData::shared()->getMusicVolume(), 1.0f);
}

TEST_F(AudioEngineTest, MusicOffThenOnOnlyChangesTheVolume) {
  start();
  engine->setBackgroundMusicVolume(0.0f);
  EXPECT_EQ(player.musicVolume(), 0.0f);
  EXPECT_EQ(TKStaticData::shared()->getMusicVolume(), 0.0f);
  engine->setBackgroundMusicVolume(1.0f);
  EXPECT_FLOAT_EQ(player.musicVolume(), 0.3f);
  engine->playBackgroundMusic("other_track", false);
  EXPECT_EQ(player.musicPlays().size(), 1u) << "the track is never restarted";
}

TEST_F(AudioEngineTest, EffectsVolumeIsScaledPersistedAndRead) {
  start();
  engine->setEffectsVolume(0.5f);
  EXPECT_FLOAT_EQ(player.effectsVolume(), 0.15f);
  EXPECT_EQ(TKStaticData::shared()->getSoundVolume(), 0.5f);
  // A service made later starts from the stored values.
  TKAudioEngine second(&player);
  EXPECT_EQ(second.getEffectsVolume(), 0.5f);
  EXPECT_EQ(second.getBackgroundMusicVolume(), 1.0f);
}

TEST_F(AudioEngineTest, PlayEffectAndPlaySoundRules) {
  struct Case {
    const char* label;
    float effectsVolume;
    const char* name;
    bool viaPlaySound;
    bool returns;          // playSound's answer, or whether playEffect gave an id
    const char* expected;  // the file played, or "" for none
  } const cases[] = {
      {"cue of an animal", 1.0f, "Cow_grow_5", true, true, "CowMoo.caf"},
      {"another cue", 1.0f, "Chick_hungry_8", true, true, "ChickenSing.caf"},
      {"capital cue", 1.0f, "SHEEP_BAA", true, true, "SheepBaa.caf"},
      {"workshop cue", 1.0f, "PopcornPot", true, true, "PopcornPot.caf"},
      {"caf file name", 1.0f, "PageTurnOver.caf", true, true, "PageTurnOver.caf"},
      {"neither cue nor caf", 1.0f, "PageTurnOver", true, false, ""},
      {"cue case differs", 1.0f, "cow_grow_5", true, false, ""},
      {"empty name", 1.0f, "", true, true, ""},
      {"sound at half", 0.5f, "Cow_grow_5", true, true, ""},
      {"effect at half", 0.5f, "TreeClick", false, true, "TreeClick.caf"},
      {"effect off", 0.0f, "TreeClick", false, false, ""},
      {"effect with extension", 1.0f, "a.mp3", false, true, "a.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    start(1.0f, c.effectsVolume);
    player.clear();
    bool result =
        c.viaPlaySound ? engine->playSound(c.name) : engine->playEffect(c.name, false) != 0;
    EXPECT_EQ(result, c.returns);
    EXPECT_EQ(player.effects(), std::string(c.expected).empty() ? Calls{} : Calls{c.expected});
  }
  start();
  EXPECT_EQ(engine->playEffect(nullptr, false), 0u);
  engine->playEffect("TruckStart", true);
  EXPECT_EQ(player.calls().back(), "playEffect TruckStart.caf 1");
}

TEST_F(AudioEngineTest, EffectLimitUnloadsTheOldestFirst) {
  start();
  EXPECT_EQ(engine->getEffectLimitSize(), 0);
  engine->setEffectLimitSize(2);
  player.clear();
  for (const char* name : {"A", "B", "A", "C"}) engine->playEffect(name, false);
  EXPECT_EQ(player.calls(), (Calls{"playEffect A.caf 0", "playEffect B.caf 0", "playEffect A.caf 0",
                                   "unloadEffect A.caf", "playEffect C.caf 0"}));
  EXPECT_EQ(engine->getLoadedEffects(), (std::deque<std::string>{"B.caf", "C.caf"}));

  // A limit that shrinks below what is loaded: the next new effect unloads
  // the oldest ones until it fits.
  engine->setEffectLimitSize(4);
  for (const char* name : {"D", "E"}) engine->playEffect(name, false);
  EXPECT_EQ(engine->getLoadedEffects().size(), 4u);
  engine->setEffectLimitSize(2);
  player.clear();
  engine->playEffect("F", false);
  EXPECT_EQ(player.calls(), (Calls{"unloadEffect B.caf", "unloadEffect C.caf", "unloadEffect D.caf",
                                   "playEffect F.caf 0"}));
  EXPECT_EQ(engine->getLoadedEffects(), (std::deque<std::string>{"E.caf", "F.caf"}));

  // Without a limit no queue is kept and nothing is unloaded.
  start();
  player.clear();
  for (const char* name : {"A", "B", "C", "D"}) engine->playEffect(name, false);
  EXPECT_TRUE(engine->getLoadedEffects().empty());
  EXPECT_EQ(player.loaded().count("A.caf"), 1u);

  // Effects not played (volume off) do not enter the queue.
  start(1.0f, 0.0f);
  engine->setEffectLimitSize(1);
  engine->playEffect("A", false);
  EXPECT_TRUE(engine->getLoadedEffects().empty());
}

TEST_F(AudioEngineTest, PlayerOperationsPassThrough) {
  start();
  player.clear();
  engine->pauseBackgroundMusic();
  engine->resumeBackgroundMusic();
  engine->end();
  EXPECT_EQ(player.calls(), (Calls{"pauseBackgroundMusic", "resumeBackgroundMusic", "end"}));
}

TEST(SharedAudioEngine, GameTestsPlayIntoTheRecorder) {
  gamekit::useGameResources();
  TKAudioEngine* shared = TKAudioEngine::shared();
  EXPECT_EQ(shared->getAudioPlayer(), &gamekit::sharedAudioPlayer());
  gamekit::clearPlayedEffects();
  shared->playEffect("useCash", false);
  EXPECT_EQ(gamekit::playedEffects(), (Calls{"useCash.caf"}));
}

// The sound keyframes of layout timelines play through the engine's effect
// player: once the game's service exists, that is the service, with its rules.
TEST(SharedAudioEngine, TimelineEffectsPlayThroughTheGameService) {
  gamekit::useGameResources();
  TKAudioEngine* shared = TKAudioEngine::shared();
  EXPECT_EQ(engine2d::audio::SimpleAudioEngine::sharedEngine(), shared);
  gamekit::clearPlayedEffects();
  engine2d::audio::SimpleAudioEngine::sharedEngine()->playEffect("coin", false);
  EXPECT_EQ(gamekit::playedEffects(), (Calls{"coin.caf"}));
}

}  // namespace
