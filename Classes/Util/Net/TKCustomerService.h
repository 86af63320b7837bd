#pragma once
// Files a support ticket with the maker's support-ticket service: one POST
// whose query carries the ticket's fields, device, account and channel
// details and an MD5 auth value. Fire and forget: the reply is not read.
//
// The service's address, the ticket key and the game key come from the
// settings list ("support_url", "support_ticket_key", "support_game_key");
// without an address or a ticket key nothing is sent. Every value is
// percent-encoded, so what the player types cannot add query keys.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKCustomerService : public engine2d::CCObject {
 public:
  static TKCustomerService* create();

  /// Builds the ticket URL and sends it; false when the service is not
  /// configured.
  bool newTicket(const std::string& title, const std::string& description, const std::string& email,
                 const std::string& type);
  /// The ticket URL (exposed for tests); "" when not configured.
  std::string ticketUrl(const std::string& title, const std::string& description,
                        const std::string& email, const std::string& type);
  /// Sends a POST with an empty body to `url`, tagged "log<counter>".
  void sendURLRequest(const std::string& url);

  /// Requests sent so far by this object (the next tag's number).
  int getTagCounter() const { return m_tagCounter; }

  /// Percent-encoding of every byte but letters, digits and "-._~".
  static std::string encode(const std::string& value);

 private:
  int m_tagCounter = 0;
};

}  // namespace TillKeep
