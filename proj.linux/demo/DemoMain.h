#pragma once
// The engine demo menu as a program of its own: `farm demo`.

namespace demo {

/// Runs the demo menu (headless: every demo in turn, with a PNG each);
/// returns the program's exit status.
int runDemo();

}  // namespace demo
