#pragma once
// Two commands that show their effect at once, sent for one object before
// either is answered, against the real local server, one of them failing
// (refused by the server, or dropped from the send queue unsent). The
// screen must then show what a new login shows: the failed command's effect
// undone by that command alone, the other command's effect kept.
//
//   gamekit::TwoCommands c;
//   c.first = [&] { view->plantFromPackage(100706); };      // refused: locked
//   c.second = [&] { view->speedUpProducing(5); };          // refused: no crop
//   c.screen = [&] { return figures(); };                   // package, cash, plot
//   c.reload = [&] { return login(); };
//   EXPECT_TRUE(gamekit::screenMatchesServer(c));
//
// Main thread only.

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace gamekit {

struct TwoCommands {
  /// The two commands, each shown on screen and sent.
  std::function<void()> first;
  std::function<void()> second;
  /// The second waits in the send queue while the first is on its way, and
  /// the queue is dropped (as a relogin does): the second never reaches the
  /// server.
  bool dropSecond = false;
  /// The figures the screen shows (package counts, cash, the object's state)
  /// as text, one per line.
  std::function<std::string()> screen;
  /// Logs in again: the models built from the server's data.
  std::function<bool()> reload;
};

/// Runs `c`, waits for both answers, and compares the screen's figures
/// with those of a new login.
testing::AssertionResult screenMatchesServer(const TwoCommands& c);

/// "name=value\n" (a line of a screen's figures).
std::string figure(const std::string& name, long long value);

}  // namespace gamekit
