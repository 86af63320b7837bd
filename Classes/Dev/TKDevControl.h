#pragma once
// The local game server's control requests for the developer panel: a JSON
// body posted to the gateway's origin (the local play script starts the
// server with control requests allowed); the farm is loaded again once the
// server answers 200.

#include <string>

namespace TillKeep {

/// Posts `body` to `path` (e.g. "/control/place") on the game server; on
/// any answer but 200 logs "developer panel: " + `failure`. With `relogin`
/// a 200 logs in again (the player's own record changed: level, coins)
/// instead of loading the farm again.
void postDevControl(const std::string& path, const std::string& body, const std::string& failure,
                    bool relogin = false);

/// The gateway's origin ("http://127.0.0.1:PORT") from the settings list.
std::string devControlOrigin();

}  // namespace TillKeep
