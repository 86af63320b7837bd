#pragma once
// The experience and cash a command earned on the screen, carried to the HUD
// by their reward flight and credited when it lands. The command's refusal
// settles it: before the landing nothing is credited (the icon lands as
// nothing), after it the credited figures are taken back. A flight cut short
// credits nothing, so nothing is taken back for it either.
//
//   Harvest : public TKFlownCredit      // the command's own record
//   harvest->exp = 10;
//   view->flyCredit(harvest);           // lands through TKIsoEntity::landCredit
//   ... answered: harvest->takeReply(reply);   // the server's totals
//   ... refused: harvest->refuse();

#include "engine2d.h"

namespace TillKeep {

class TKFlownCredit : public engine2d::CCObject {
 public:
  static TKFlownCredit* create();
  ~TKFlownCredit() override;

  /// The figures flown (credited at the landing); those below 1 fly not.
  int exp = 0;
  int points = 0;
  int coins = 0;
  /// Set by refuse(): a landing from now on credits nothing.
  bool refused = false;

  /// The command was refused: takes back what its flight credited and
  /// keeps a later landing from crediting. Once only.
  void refuse();
  /// The server's answer to the command, whose "exp", "points" and "coin"
  /// (those it names) are the player's totals with this command counted:
  /// they replace the screen's figures, and the flight's figures of those
  /// keys credit nothing when they land (the totals hold them already).
  void takeReply(engine2d::CCDictionary* data);
  /// The reward of the flight: {"exp": n, "points": n, "coin": n}, made on
  /// first use;
  /// it records which figures its landing credited. Empty when there is
  /// nothing to fly.
  engine2d::CCDictionary* figures();

 private:
  engine2d::CCDictionary* m_figures = nullptr;
};

}  // namespace TillKeep
