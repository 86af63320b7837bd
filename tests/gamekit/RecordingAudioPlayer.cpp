/*
 * Fakes the audio player: each call is logged as text, played effects and music are listed, and
 * effect names stay in the loaded set until unloaded or end(). One process-wide instance is
 * installed into the sound service during static initialisation, and playedEffects() and
 * clearPlayedEffects() work on it.
 */
#include "gamekit/RecordingAudioPlayer.h"

#include <sstream>

#include "Ext/TKAudioEngine.h"

namespace gamekit {

namespace {
// A null file name is logged as "(null)" instead of building a string from null; the loaded set
// skips it.
std::string str(const char* text) { return text ? text : "(null)"; }

// Stream formatting logs 0.3f as "0.3" and 1.0f as "1".
std::string number(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Game test programs never open the sound card: the shared sound service
// plays into the recorder. Runs before main().
const bool s_installed = [] {
  TillKeep::TKAudioEngine::setAudioPlayer(&sharedAudioPlayer());
  return true;
}();
}  // namespace

void RecordingAudioPlayer::preloadEffect(const char* file) {
  m_calls.push_back("preloadEffect " + str(file));
  if (file) m_loaded.insert(file);
}

void RecordingAudioPlayer::preloadBackgroundMusic(const char* file) {
  m_calls.push_back("preloadBackgroundMusic " + str(file));
}

void RecordingAudioPlayer::playBackgroundMusic(const char* file, bool loop) {
  m_calls.push_back("playBackgroundMusic " + str(file) + (loop ? " 1" : " 0"));
  m_music.push_back(str(file));
}

void RecordingAudioPlayer::pauseBackgroundMusic() { m_calls.push_back("pauseBackgroundMusic"); }
void RecordingAudioPlayer::resumeBackgroundMusic() { m_calls.push_back("resumeBackgroundMusic"); }

void RecordingAudioPlayer::setBackgroundMusicVolume(float volume) {
  m_calls.push_back("setBackgroundMusicVolume " + number(volume));
  m_musicVolume = volume;
}

void RecordingAudioPlayer::setEffectsVolume(float volume) {
  m_calls.push_back("setEffectsVolume " + number(volume));
  m_effectsVolume = volume;
}

unsigned int RecordingAudioPlayer::playEffect(const char* file, bool loop) {
  m_calls.push_back("playEffect " + str(file) + (loop ? " 1" : " 0"));
  m_effects.push_back(str(file));
  if (file) m_loaded.insert(file);
  // Ids start at 1 and grow by one per play.
  return m_nextId++;
}

void RecordingAudioPlayer::unloadEffect(const char* file) {
  m_calls.push_back("unloadEffect " + str(file));
  if (file) m_loaded.erase(file);
}

void RecordingAudioPlayer::end() {
  m_calls.push_back("end");
  // Forgets loaded effects but keeps the call log and volumes.
  m_loaded.clear();
}

// Clears the logs only; loaded effects, volumes and the next id stay.
void RecordingAudioPlayer::clear() {
  m_calls.clear();
  m_effects.clear();
  m_music.clear();
}

RecordingAudioPlayer& sharedAudioPlayer() {
  // Allocated and never deleted, so the pointer handed to the sound service stays valid through
  // static destruction.
  static RecordingAudioPlayer* s_player = new RecordingAudioPlayer();
  return *s_player;
}

const std::vector<std::string>& playedEffects() {
  (void)s_installed;
  return sharedAudioPlayer().effects();
}

void clearPlayedEffects() { sharedAudioPlayer().clear(); }

}  // namespace gamekit
