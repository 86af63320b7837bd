/*
 * Plays game audio through SDL_mixer. Every file is read through the engine's file utilities,
 * decoded in memory by libsndfile into a 16-bit PCM WAV image, and loaded as a Mix_Chunk. Channel
 * 0 is reserved for the music track, held in m_music with its name in m_musicFile; effects play on
 * the other channels and are cached by file name in m_effects. The device opens lazily on the
 * first load and falls back to the dummy driver; volumes are kept in members so values set before
 * the device opens still apply. end frees everything and lets the next load open the device again.
 */
#include "Ext/Audio/TKMixerAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sndfile.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine2d.h"

USING_NS_CC;

namespace TillKeep {

namespace {

// Mix_ReserveChannels(1) in open keeps this channel out of Mix_PlayChannel(-1), so effects never
// take the music's channel.
constexpr int kMusicChannel = 0;  // reserved for the music track
constexpr int kChannels = 32;

// libsndfile reading from a buffer in memory.
struct MemoryFile {
  const unsigned char* data;
  sf_count_t size;
  // Kept between 0 and size by memSeek and memRead.
  sf_count_t pos;
};

sf_count_t memLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
  MemoryFile* f = static_cast<MemoryFile*>(user);
  // With size 100, SEEK_END and offset -10 give 90; a target before the start or past the end is
  // refused with -1 and pos is unchanged.
  sf_count_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
  sf_count_t target = base + offset;
  if (target < 0 || target > f->size) {
    return -1;
  }
  f->pos = target;
  return f->pos;
}

sf_count_t memRead(void* ptr, sf_count_t count, void* user) {
  MemoryFile* f = static_cast<MemoryFile*>(user);
  // Reads only what remains; at the end it returns 0, which libsndfile takes as the end of data.
  sf_count_t n = count < f->size - f->pos ? count : f->size - f->pos;
  if (n <= 0) {
    return 0;
  }
  std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
  f->pos += n;
  return n;
}

// The buffer is only read, so writes store nothing.
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// Little-endian: 0x1234 over 2 bytes yields 0x34, 0x12.
void putLE(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<unsigned char>(value >> (8 * i)));
  }
}

// Decodes a sound file into a 16-bit PCM WAV image that SDL_mixer loads and
// converts to the device's format. Empty when the bytes are not a sound.
std::vector<unsigned char> decodeToWav(const unsigned char* data, unsigned long size) {
  std::vector<unsigned char> wav;
  MemoryFile file{data, static_cast<sf_count_t>(size), 0};
  SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
  SF_INFO info{};
  SNDFILE* snd = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!snd) {
    return wav;
  }
  // A sound of a game is seconds long; refuse anything absurd.
  constexpr sf_count_t kMaxSamples = 48000LL * 2 * 600;
  if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 ||
      info.samplerate > 192000 || info.frames < 0 || info.frames > kMaxSamples / info.channels) {
    sf_close(snd);
    return wav;
  }
  std::vector<int16_t> samples(static_cast<size_t>(info.frames * info.channels));
  // A zero-frame file gives an empty vector, skips the read, and ends below with an empty result.
  sf_count_t frames = samples.empty() ? 0 : sf_readf_short(snd, samples.data(), info.frames);
  sf_close(snd);
  if (frames <= 0) {
    return wav;
  }
  // Uses the frames actually read, which may be fewer than info.frames; only those samples are
  // copied.
  const uint32_t dataBytes = static_cast<uint32_t>(frames * info.channels * 2);
  const uint32_t channels = static_cast<uint32_t>(info.channels);
  const uint32_t rate = static_cast<uint32_t>(info.samplerate);
  wav.reserve(44 + dataBytes);
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  // The header is 44 bytes, so the RIFF size is 36 + dataBytes. For 44100 Hz stereo the byte rate
  // is 176400 and the block alignment 4.
  putLE(wav, 36 + dataBytes, 4);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putLE(wav, 16, 4);
  putLE(wav, 1, 2);  // PCM
  putLE(wav, channels, 2);
  putLE(wav, rate, 4);
  putLE(wav, rate * channels * 2, 4);
  putLE(wav, channels * 2, 2);
  putLE(wav, 16, 2);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  putLE(wav, dataBytes, 4);
  const unsigned char* pcm = reinterpret_cast<const unsigned char*>(samples.data());
  wav.insert(wav.end(), pcm, pcm + dataBytes);
  return wav;
}

int mixVolume(float volume) {
  // Written as !(v > 0), so NaN falls here along with zero and negatives. With MIX_MAX_VOLUME at
  // 128, 0.5 gives 64.5, truncated to 64.
  if (!(volume > 0.0f)) {
    return 0;
  }
  if (volume >= 1.0f) {
    return MIX_MAX_VOLUME;
  }
  return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

bool openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Quitting the subsystem on failure lets the dummy-driver retry in open initialise from
    // scratch.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

TKMixerAudioPlayer::~TKMixerAudioPlayer() { end(); }

bool TKMixerAudioPlayer::open() {
  // m_triedOpen makes a failure stick, so later loads do not retry until end resets it.
  if (m_triedOpen) {
    return m_open;
  }
  m_triedOpen = true;
  m_open = openDevice();
  if (!m_open) {
    CCLog("audio: no sound device (%s); sound goes to the dummy driver", SDL_GetError());
    // The dummy driver keeps the mixer working without a device, so playback calls behave normally
    // but are silent.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    m_open = openDevice();
    if (!m_open) {
      CCLog("audio: the dummy driver failed too (%s); no sound", SDL_GetError());
      return false;
    }
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);
  // Applies volumes that may have been set before the device opened.
  Mix_Volume(kMusicChannel, mixVolume(m_musicVolume));
  for (int ch = kMusicChannel + 1; ch < kChannels; ++ch) {
    Mix_Volume(ch, mixVolume(m_effectsVolume));
  }
  return true;
}

std::string TKMixerAudioPlayer::getDriverName() const {
  if (!m_open) {
    return "";
  }
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

// Mix_Playing(-1) counts every channel, so music alone counts as playing.
bool TKMixerAudioPlayer::isPlaying() const { return m_open && Mix_Playing(-1) > 0; }

Mix_Chunk* TKMixerAudioPlayer::loadChunk(const char* file) {
  if (!file || !open()) {
    return nullptr;
  }
  unsigned long size = 0;
  unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData(file, "rb", &size);
  if (!bytes) {
    CCLog("audio: cannot read %s", file);
    return nullptr;
  }
  std::vector<unsigned char> wav = decodeToWav(bytes, size);
  delete[] bytes;
  if (wav.empty()) {
    CCLog("audio: %s is not a sound file", file);
    return nullptr;
  }
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) {
    CCLog("audio: cannot load %s (%s)", file, Mix_GetError());
  }
  return chunk;
}

Mix_Chunk* TKMixerAudioPlayer::effectChunk(const char* file) {
  if (!file) {
    return nullptr;
  }
  auto it = m_effects.find(file);
  if (it != m_effects.end()) {
    return it->second;
  }
  // Failed loads are not cached, so a missing file is read and logged again on each play.
  Mix_Chunk* chunk = loadChunk(file);
  if (chunk) {
    m_effects[file] = chunk;
  }
  return chunk;
}

void TKMixerAudioPlayer::preloadEffect(const char* file) { effectChunk(file); }

void TKMixerAudioPlayer::preloadBackgroundMusic(const char* file) {
  // Reloading the track already held does nothing. The old track is halted and freed only after
  // the new one loads, so a bad file leaves the old one in place.
  if (!file || (m_music && m_musicFile == file)) {
    return;
  }
  Mix_Chunk* chunk = loadChunk(file);
  if (!chunk) {
    return;
  }
  if (m_music) {
    Mix_HaltChannel(kMusicChannel);
    Mix_FreeChunk(m_music);
  }
  m_music = chunk;
  m_musicFile = file;
}

void TKMixerAudioPlayer::playBackgroundMusic(const char* file, bool loop) {
  preloadBackgroundMusic(file);
  // Stops here when the new file failed to load, so the previous track is not started under the
  // new name; loop maps to -1, which repeats endlessly.
  if (!m_music || !file || m_musicFile != file) {
    return;
  }
  Mix_PlayChannel(kMusicChannel, m_music, loop ? -1 : 0);
  Mix_Volume(kMusicChannel, mixVolume(m_musicVolume));
}

void TKMixerAudioPlayer::pauseBackgroundMusic() {
  if (m_open) {
    Mix_Pause(kMusicChannel);
  }
}

void TKMixerAudioPlayer::resumeBackgroundMusic() {
  if (m_open) {
    Mix_Resume(kMusicChannel);
  }
}

void TKMixerAudioPlayer::setBackgroundMusicVolume(float volume) {
  // Stored even with no device, so open applies it later.
  m_musicVolume = volume;
  if (m_open) {
    Mix_Volume(kMusicChannel, mixVolume(volume));
  }
}

void TKMixerAudioPlayer::setEffectsVolume(float volume) {
  m_effectsVolume = volume;
  if (m_open) {
    for (int ch = kMusicChannel + 1; ch < kChannels; ++ch) {
      Mix_Volume(ch, mixVolume(volume));
    }
  }
}

unsigned int TKMixerAudioPlayer::playEffect(const char* file, bool loop) {
  Mix_Chunk* chunk = effectChunk(file);
  if (!chunk) {
    return 0;
  }
  // -1 picks the first free effect channel; the volume is reapplied per channel. The returned id
  // is a running counter, not the channel number.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    return 0;  // every channel busy
  }
  Mix_Volume(channel, mixVolume(m_effectsVolume));
  return m_nextSoundId++;
}

void TKMixerAudioPlayer::unloadEffect(const char* file) {
  if (!file) {
    return;
  }
  auto it = m_effects.find(file);
  if (it == m_effects.end()) {
    return;
  }
  Mix_FreeChunk(it->second);  // halts the channels that play it
  m_effects.erase(it);
}

void TKMixerAudioPlayer::end() {
  // Does nothing before the device is open. Clearing m_triedOpen lets the next load open the
  // device again; every channel is halted before its chunks are freed.
  if (!m_open) {
    return;
  }
  Mix_HaltChannel(-1);
  for (auto& entry : m_effects) {
    Mix_FreeChunk(entry.second);
  }
  m_effects.clear();
  if (m_music) {
    Mix_FreeChunk(m_music);
    m_music = nullptr;
  }
  m_musicFile.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m_open = false;
  m_triedOpen = false;
}

}  // namespace TillKeep
