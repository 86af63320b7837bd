#pragma once
// The single entry point to the game's distribution channel (the channel
// layer: selection, the channel interface and one adapter per store). Only
// what the game already asks of it is declared here; the layer itself comes
// with the channel work, and game tests use a recording double meanwhile.

#include <string>

namespace TillKeep {

class SNSPlatform {
 public:
  /// The platform, made on first use.
  static SNSPlatform* shared();

  /// Whether the active channel is the Google Play or iOS store channel.
  bool isGoogleOrIosChannal();
  /// The name of the channel's payment icon, sent at login.
  std::string getPayIcon();
  /// Reports the player's level to the channel's leaderboard.
  void uploadScore(int level);
  /// Asks the channel for the player's friends who play the game.
  void getChannalGameFriend();
};

}  // namespace TillKeep
