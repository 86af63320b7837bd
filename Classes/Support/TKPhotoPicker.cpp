/*
 * Turns a chosen picture file into the player's square head photo and announces it. pick gets a
 * path from a function set by setChooser, which runs on the calling thread, or else from a zenity
 * or kdialog process on a detached worker thread; usePath takes a typed path directly. Every route
 * ends in makeHeadPhoto, which writes the JPEG at headPhotoPath, followed by an "MGetHeadImgUrl"
 * notification carrying that path. g_chooser, guarded by g_chooserLock, is the only shared state.
 */
#include "Support/TKPhotoPicker.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/CCNotificationQueueTS.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Pictures larger than this are not read (a head photo needs 90 x 90).
const size_t kMaxPictureBytes = 32u << 20;

// pick copies the function out under this lock, so the chooser itself runs without the lock held.
std::mutex g_chooserLock;
std::function<std::string(int)> g_chooser;

// Returns the first PATH entry that holds an executable called name, or "" when there is none;
// empty entries such as the middle of "a::b" fail the colon > start test and are skipped. With
// PATH unset, /usr/bin and /bin are searched.
std::string findProgram(const char* name) {
  const char* path = getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t colon = dirs.find(':', start);
    if (colon == std::string::npos) colon = dirs.size();
    std::string candidate = dirs.substr(start, colon - start) + "/" + name;
    if (colon > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    // After the last entry, start becomes size() + 1, which ends the loop.
    start = colon + 1;
  }
  return "";
}

/// The chooser's answer: the chosen file, "" for none. The command line is
/// fixed text; nothing the player typed goes into it.
std::string runDesktopChooser() {
  std::string command;
  if (!findProgram("zenity").empty()) {
    command = "zenity --file-selection --title='Head photo' "
              "--file-filter='Pictures | *.jpg *.jpeg *.png *.JPG *.JPEG *.PNG' 2>/dev/null";
  } else if (!findProgram("kdialog").empty()) {
    command = "kdialog --getopenfilename ~ 'image/jpeg image/png' 2>/dev/null";
  } else {
    return "";
  }
  // All of the program's standard output is collected; trailing line ends are stripped below, so
  // "/home/p/a.png\n" becomes "/home/p/a.png", and empty output means no choice was made.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The CCString is created with new and not autoreleased here; it goes to the queue through
// postNotificationHandingOver.
bool makeAndPost(const std::string& source, int slot) {
  const std::string target = TKPhotoPicker::headPhotoPath(slot);
  if (!TKPhotoPicker::makeHeadPhoto(source, target)) {
    CCLog("head photo: %s is no picture the game can read", source.c_str());
    return false;
  }
  CCString* path = new CCString(target);
  CCNotificationQueueTS::shared()->postNotificationHandingOver("MGetHeadImgUrl",
                                                                                   path);
  return true;
}

}  // namespace

// Returns true once a chooser function is set; otherwise true when zenity or kdialog, the two
// programs runDesktopChooser tries, is on PATH.
bool TKPhotoPicker::hasFileChooser() {
  {
    std::lock_guard<std::mutex> lock(g_chooserLock);
    if (g_chooser) return true;
  }
  return !findProgram("zenity").empty() || !findProgram("kdialog").empty();
}

void TKPhotoPicker::setChooser(std::function<std::string(int)> chooser) {
  std::lock_guard<std::mutex> lock(g_chooserLock);
  g_chooser = std::move(chooser);
}

// With no active player the gameuid is 0, and a slot below 1 is raised to 1, so gameuid 4711 with
// slot 0 or slot 1 gives ".../4711_1.jpg".
std::string TKPhotoPicker::headPhotoPath(int slot) {
  int gameuid = 0;
  if (TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer()) {
    gameuid = player->gameuid;
  }
  return CCFileUtils::sharedFileUtils()->getWritablePath() + std::to_string(gameuid) + "_" +
         std::to_string(std::max(slot, 1)) + ".jpg";
}

// A chooser function's answer is converted and posted before pick returns; an empty answer posts
// nothing. source is not passed to the desktop program.
void TKPhotoPicker::pick(int source, int slot) {
  std::function<std::string(int)> chooser;
  {
    std::lock_guard<std::mutex> lock(g_chooserLock);
    chooser = g_chooser;
  }
  if (chooser) {
    const std::string chosen = chooser(source);
    if (!chosen.empty()) makeAndPost(chosen, slot);
    return;
  }
  // The target path is taken on the main thread (it reads the player).
  const std::string target = headPhotoPath(slot);
  std::thread([target, slot]() {
    const std::string chosen = runDesktopChooser();
    if (chosen.empty()) return;
    if (!TKPhotoPicker::makeHeadPhoto(chosen, target)) {
      CCLog("head photo: %s is no picture the game can read", chosen.c_str());
      return;
    }
    CCNotificationQueueTS::shared()->postNotificationHandingOver(
        "MGetHeadImgUrl", new CCString(target));
    (void)slot;
  }).detach();
}

bool TKPhotoPicker::usePath(const std::string& path, int slot) {
  if (path.empty()) return false;
  return makeAndPost(path, slot);
}

// The scale is the larger of the two side ratios, so the shorter side fills kSide and the longer
// side overhangs equally at both ends. For a 180 x 360 picture, scale is 0.5 and offsetY is 45, so
// output row y averages source rows 2y + 90 and 2y + 91, covering rows 90 to 269.
bool TKPhotoPicker::makeHeadPhoto(const std::string& source, const std::string& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg returns -1 on failure, so size <= 0 rejects that case as well as an empty file.
  if (size <= 0 || static_cast<size_t>(size) > kMaxPictureBytes) return false;
  in.seekg(0);
  bytes.resize(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  CCImage picture;
  if (!picture.initWithImageData(bytes.data(), static_cast<int>(bytes.size()), CCImage::kFmtUnKnown)) {
    return false;
  }
  const int width = picture.getWidth();
  const int height = picture.getHeight();
  const unsigned char* pixels = picture.getData();
  if (width <= 0 || height <= 0 || pixels == nullptr) return false;
  const int stride = picture.hasAlpha() ? 4 : 3;
  // Scale to fill the square, then take its centre; each output pixel is the
  // mean of the source pixels it covers (at least one).
  const double scale = std::max(static_cast<double>(kSide) / width,
                                static_cast<double>(kSide) / height);
  const double offsetX = (width * scale - kSide) / 2.0;
  const double offsetY = (height * scale - kSide) / 2.0;
  std::vector<unsigned char> out(static_cast<size_t>(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    // y0 is clamped to the last row and y1 is kept at least y0 + 1, so count is never zero when
    // scale > 1.
    const int y0 = std::min(height - 1, static_cast<int>((y + offsetY) / scale));
    const int y1 = std::max(y0 + 1, std::min(height, static_cast<int>((y + 1 + offsetY) / scale)));
    for (int x = 0; x < kSide; ++x) {
      const int x0 = std::min(width - 1, static_cast<int>((x + offsetX) / scale));
      const int x1 = std::max(x0 + 1, std::min(width, static_cast<int>((x + 1 + offsetX) / scale)));
      unsigned long sum[3] = {0, 0, 0};
      unsigned long count = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const unsigned char* p = pixels + (static_cast<size_t>(sy) * width + sx) * stride;
          // Transparent parts of a PNG become white.
          const unsigned alpha = stride == 4 ? p[3] : 255;
          // For example, channel 0 at alpha 128 gives (0 + 255 * 127) / 255 = 127.
          for (int c = 0; c < 3; ++c) sum[c] += (p[c] * alpha + 255 * (255 - alpha)) / 255;
          ++count;
        }
      }
      unsigned char* q = out.data() + (static_cast<size_t>(y) * kSide + x) * 4;
      for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(sum[c] / count);
      q[3] = 255;
    }
  }
  CCImage photo;
  if (!photo.initWithImageData(out.data(), static_cast<int>(out.size()), CCImage::kFmtRawData, kSide,
                               kSide, 8)) {
    return false;
  }
  return photo.saveToFile(target.c_str(), true);
}

}  // namespace TillKeep
