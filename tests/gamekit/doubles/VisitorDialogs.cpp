/*
 * Holds the CallLog for the visitor dialogs: visitorDialogCalls reads it and resetVisitorDialogs
 * empties it. Nothing in this file adds to it.
 */
#include "gamekit/doubles/VisitorDialogs.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
}  // namespace

namespace gamekit {
const std::vector<std::string>& visitorDialogCalls() { return g_calls.calls(); }
void resetVisitorDialogs() { g_calls.clear(); }
}  // namespace gamekit
