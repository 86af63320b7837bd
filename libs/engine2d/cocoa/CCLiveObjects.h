#pragma once
// How many engine objects (CCObject and everything derived from it) exist
// now, and an optional list of them for hunting leaks. Counted in CCObject's
// constructors and destructor.
//
//   const std::size_t before = engine2d::liveObjectCount();
//   ... open and close a dialog, drain the autorelease pool ...
//   EXPECT_EQ(engine2d::liveObjectCount(), before);

#include <cstddef>
#include <vector>

namespace engine2d {

class CCObject;

/// Objects constructed and not yet destroyed, on every thread together,
/// stack and member objects included. Exact once the threads that make
/// objects are quiet.
std::size_t liveObjectCount();

/// Leak hunting: while on, every object made is listed until it is
/// destroyed (a lock per object made or destroyed; off by default, when it
/// costs a flag test). Turning it off forgets the list.
void setLiveObjectTracking(bool on);
bool isLiveObjectTracking();
/// The listed objects that still exist, oldest first (ids increase).
std::vector<CCObject*> trackedLiveObjects();

}  // namespace engine2d
