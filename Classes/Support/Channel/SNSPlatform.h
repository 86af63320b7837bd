#pragma once
// The single entry point to the game's distribution channel. The Linux build
// installs no channel adapter, so every question gets the answer of a build
// without one.

namespace TillKeep {

class SNSPlatform {
 public:
  /// The platform, made on first use.
  static SNSPlatform* shared();

  /// Whether the active channel is the Google Play or iOS store channel:
  /// true when no channel adapter is installed.
  bool isGoogleOrIosChannal();
};

}  // namespace TillKeep
