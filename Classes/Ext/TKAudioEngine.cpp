/*
 * Wraps a TKAudioPlayer with the game's sound rules. shared() picks the player, builds the engine,
 * runs init() and only then installs it as the engine's effect player. init() preloads sounds,
 * applies the user volumes and tries to start the game music. playSound resolves cue names through
 * a map filled in the constructor, then goes through playEffect, which applies the effect limit
 * before playing.
 */
#include "Ext/TKAudioEngine.h"

#include <algorithm>

#include "Ext/Audio/TKMixerAudioPlayer.h"
#include "Util/Conf/TKStaticData.h"

namespace TillKeep {

namespace {

const char* const kGameMusic = "ingame_music_01";
// Set either by setAudioPlayer or by the first shared(); after that it is never replaced.
TKAudioPlayer* s_player = nullptr;

struct CueGroup {
  const char* sound;
  std::initializer_list<const char*> cues;
};

}  // namespace

TKAudioEngine* TKAudioEngine::shared() {
  static TKAudioEngine* s_engine = nullptr;
  if (!s_engine) {
    if (!s_player) {
      s_player = new TKMixerAudioPlayer();
    }
    s_engine = new TKAudioEngine(s_player);
    s_engine->init();
    engine2d::audio::SimpleAudioEngine::setSharedEngine(s_engine);
  }
  return s_engine;
}

// Only the first player wins, so a call after shared() has built one is ignored.
void TKAudioEngine::setAudioPlayer(TKAudioPlayer* player) {
  if (!s_player) {
    s_player = player;
  }
}

TKAudioEngine::TKAudioEngine(TKAudioPlayer* player)
    : m_player(player),
      m_effectsVolume(TKStaticData::shared()->getSoundVolume()),
      m_musicVolume(TKStaticData::shared()->getMusicVolume()) {
  // Each cue maps to its group's sound. For example, "Cow_grow_5" gives "CowMoo", which plays
  // CowMoo.caf.
  const CueGroup groups[] = {
      {"PigCall", {"Pig_hungry_9", "Pig_harvest_3", "Pig_grow_4", "PIG_CALL"}},
      {"CowMoo", {"Cow_grow_5", "Cow_harvest_20", "Cow_hungry_12", "COW_MOO"}},
      {"ChickenSing", {"Chick_grow_6", "Chick_harvest_5", "Chick_hungry_8", "CHICKEN_SING"}},
      {"SheepBaa", {"SHEEP_BAA"}},
  };
  for (const CueGroup& group : groups) {
    for (const char* cue : group.cues) {
      m_soundNames[cue] = group.sound;
    }
  }
  // Workshop names map to themselves, so playSound accepts them as cues.
  for (const char* workshop :
       {"Bakery", "FeedMill", "Dairy", "SugarMill", "PopcornPot", "BBQGrill", "PieOven"}) {
    m_soundNames[workshop] = workshop;
  }
}

TKAudioEngine::~TKAudioEngine() = default;

// The product is taken in double and narrowed, so a volume of 1.0 gives 0.3 and 0.5 gives 0.15.
float TKAudioEngine::scaled(float volume) {
  return static_cast<float>(static_cast<double>(volume) * 0.3);
}

bool TKAudioEngine::init() {
  m_player->preloadEffect(getAudioFile("FarmPlant").c_str());
  m_player->preloadBackgroundMusic(getAudioFile(kGameMusic).c_str());
  m_player->setBackgroundMusicVolume(scaled(m_musicVolume));
  m_player->setEffectsVolume(scaled(m_effectsVolume));
  // With a music volume of 0, nothing starts here; a later setBackgroundMusicVolume above 0 starts
  // it.
  playBackgroundMusic(kGameMusic, true);
  return true;
}

std::string TKAudioEngine::getAudioFile(const std::string& name) {
  if (name.find('.') == std::string::npos) {
    return name + ".caf";
  }
  return name;
}

void TKAudioEngine::playBackgroundMusic(const char* name, bool loop) {
  // The negated comparison also refuses a NaN volume.
  if (m_musicStarted || !(m_musicVolume > 0.0f) || !name) {
    return;
  }
  m_player->playBackgroundMusic(getAudioFile(name).c_str(), loop);
  // From here on, every call returns early whatever its name, so switching music off and on only
  // changes the volume.
  m_musicStarted = true;
}

void TKAudioEngine::setBackgroundMusicVolume(float volume) {
  m_musicVolume = volume;
  m_player->setBackgroundMusicVolume(scaled(volume));
  TKStaticData::shared()->setMusicVolume(volume);
  if (volume > 0.0f) {
    playBackgroundMusic(kGameMusic, true);
  }
}

void TKAudioEngine::setEffectsVolume(float volume) {
  m_effectsVolume = volume;
  m_player->setEffectsVolume(scaled(volume));
  TKStaticData::shared()->setSoundVolume(volume);
}

unsigned int TKAudioEngine::playEffect(const char* name, bool loop) {
  if (!(m_effectsVolume > 0.0f) || !name) {
    return 0;
  }
  std::string file = getAudioFile(name);
  checkForEffectLimit(file);
  return m_player->playEffect(file.c_str(), loop);
}

bool TKAudioEngine::playSound(const std::string& name) {
  if (m_effectsVolume < 1.0f || name.empty()) {
    return true;
  }
  auto it = m_soundNames.find(name);
  if (it != m_soundNames.end()) {
    playEffect(it->second.c_str(), false);
    return true;
  }
  // A name such as "coin.caf" holds a dot, so getAudioFile keeps it as it is.
  if (name.find(".caf") != std::string::npos) {
    playEffect(name.c_str(), false);
    return true;
  }
  return false;
}

void TKAudioEngine::checkForEffectLimit(const std::string& file) {
  // With no limit, nothing is tracked and the list never grows.
  if (m_effectLimitSize < 1) {
    return;
  }
  // An effect already tracked keeps its place, so the order is that of first loading, not of last
  // playing.
  if (std::find(m_loadedEffects.begin(), m_loadedEffects.end(), file) != m_loadedEffects.end()) {
    return;
  }
  // Shrinking the limit unloads until the new file fits.
  while (!m_loadedEffects.empty() &&
         static_cast<int>(m_loadedEffects.size()) >= m_effectLimitSize) {
    // With a limit of 2 and [a, b] loaded, playing c unloads a and leaves [b, c].
    m_player->unloadEffect(m_loadedEffects.front().c_str());
    m_loadedEffects.pop_front();
  }
  m_loadedEffects.push_back(file);
}

void TKAudioEngine::pauseBackgroundMusic() { m_player->pauseBackgroundMusic(); }

void TKAudioEngine::resumeBackgroundMusic() { m_player->resumeBackgroundMusic(); }

void TKAudioEngine::end() { m_player->end(); }

}  // namespace TillKeep
