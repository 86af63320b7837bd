#pragma once
// The head-photo picker of the desktop: a file chooser of the desktop
// (zenity or kdialog, when one is installed) picks a picture, which is
// decoded, scaled to fill 90 x 90 pixels, cropped about its centre and
// written as a JPEG "<player id>_<slot, at least 1>.jpg" into the writable
// folder; then "MGetHeadImgUrl" carries that file's path through the
// thread-safe notification queue (next frame). A cancelled choice or a file
// that is no picture posts nothing. Without a chooser the player types the
// picture's path in the game (usePath).

#include <functional>
#include <string>

namespace TillKeep {

class TKPhotoPicker {
 public:
  static constexpr int kSide = 90;

  /// Whether a desktop file chooser is installed.
  static bool hasFileChooser();
  /// Runs the chooser on a worker thread (source 0 camera, 1 library; the
  /// desktop has no camera, so both choose a file).
  static void pick(int source, int slot);
  /// Makes the head photo of `slot` from the picture at `path` and posts it.
  /// False (nothing posted) when the file is no picture the game can read.
  static bool usePath(const std::string& path, int slot);

  /// The file the photo of `slot` is written to.
  static std::string headPhotoPath(int slot);
  /// Writes the 90 x 90 JPEG of the picture at `source` to `target`.
  static bool makeHeadPhoto(const std::string& source, const std::string& target);

  /// Tests and tools: answers the chooser instead of a desktop program (the
  /// path chosen, "" for a cancel), on the calling thread. Null restores it.
  static void setChooser(std::function<std::string(int source)> chooser);
};

}  // namespace TillKeep
