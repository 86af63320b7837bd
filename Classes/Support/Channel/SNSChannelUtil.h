#pragma once
// Helpers the store adapters share: native requests, the price text, the
// extraInfo text of a purchase, the add-friend dialog and the session and
// order commands sent to the game server.

#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKNetCommand;

namespace channel {

/// A native channel request through the platform facade.
void send(const std::string& code, const std::string& a = "", const std::string& b = "",
          const std::string& c = "");

/// The price in hundredths as a decimal text of the currency unit: "600" is
/// "6", "1999" "19.99", a text that is no number "0".
std::string priceText(const std::string& hundredths);

/// "uid:gameuid" then ":coin:" or ":points:" (order kind "coin" or "cash",
/// nothing for another kind), the amount and, with `withOrderId`, ":" and
/// the order id. False (nothing built) when the order id has no "_".
bool extraInfo(const std::string& orderId, const std::string& amount, bool withOrderId,
               std::string* out);

/// Queues the game's add-friend dialog as a modal popup.
void showAddFriendDialog();

/// A server command named `name` with the (key, value) parameters in order
/// and `target`'s `selector` as success callback; sent at once.
void sendCommand(const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& params,
                 engine2d::CCObject* target, engine2d::SEL_CallFuncO selector,
                 engine2d::SEL_CallFuncO failSelector = nullptr);

/// The text under `key` in a command reply's data; false when the reply, its
/// data or the text is missing.
bool replyText(engine2d::CCObject* result, const char* key, std::string* out);
/// Whether a command reply carries result data.
bool hasReplyData(engine2d::CCObject* result);

/// The store's payment answer "coin:<n>" or "points:<n>" (or "FAIL"): logged
/// only. What the purchase gave came with the game server's reply to the
/// payment report; the store's text credits nothing.
void storePaid(const std::string& data);

/// The split as CommUtil::splitStr makes it.
std::vector<std::string> split(const std::string& text, const char* separator);

}  // namespace channel
}  // namespace TillKeep
