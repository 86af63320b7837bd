#pragma once
// The newbie tutorial's script: 214 steps of seven text columns, walked in
// order by TKNewTutorialManager, and the list of milestone messages the
// tutorial reports to analytics.
//
// Columns: 0 action ("name:args", performed through TKTANewManager);
// 1 trigger message (or empty); 2 count that finishes the step; 3 back and
// 4 forward row counts; 5 "back,forward" (present exactly with 3 and 4);
// 6 "auto" (the step counts itself once per frame) or empty.

namespace TillKeep {

constexpr int kNewTutorialRows = 214;
constexpr int kNewTutorialColumns = 7;
extern const char* const totuMapArr_new[kNewTutorialRows][kNewTutorialColumns];

constexpr int kTutorialMilestones = 69;
/// Milestone n (1-based) is entry n-1.
extern const char* const umLogArr[kTutorialMilestones];

}  // namespace TillKeep
