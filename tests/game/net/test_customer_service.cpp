// Support tickets: the request line the support service receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestEnv.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKCustomerService.h"
#include "gamekit/FarmServer.h"
#include "network/HttpClient.h"

using TillKeep::TKCustomerService;

namespace {

// Percent-decodes one query value: each "%" followed by two more characters becomes the byte with
// that hex value, and every other character is copied. For example, "a%20b%26c" becomes "a b&c". A
// "+" stays a "+", and std::stoi throws if the two characters after "%" are not hex.
std::string decode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Destroying the HTTP client singleton in TearDown gives the next test a fresh client rather than
// one left over from this test.
class CustomerServiceTest : public nettest::NetTest {
 protected:
  void TearDown() override {
    engine2d::extension::CCHttpClient::destroyInstance();
    nettest::NetTest::TearDown();
  }
  gamekit::FarmServer server_;
};

TEST_F(CustomerServiceTest, TicketQueryCarriesEveryFieldEncodedAndSigned) {
  ASSERT_TRUE(server_.start());
  // The support service takes its endpoint, ticket key and game key from these settings, so the
  // query must carry this URL's host and the auth value must be derived from this ticket key.
  server_.useAsGameServer("<key>support_url</key><string>" + server_.url("") +
                          "</string><key>support_ticket_key</key><string>k3y4tickets0015"
                          "</string><key>support_game_key</key><string>farm@tk_en_1.0</string>");
  // The "&", "=" and "%" in the description would add false keys, or decode wrongly, if the
  // service did not percent-encode each value.
  const std::string description = "crops vanished & email=evil@x.org&auth=0 100% sure";
  TKCustomerService* service = TKCustomerService::create();
  ASSERT_TRUE(service->newTicket("Lost crops", description, "me@example.org", "bug"));
  // A second ticket shows that each accepted ticket raises the tag counter by one.
  ASSERT_TRUE(service->newTicket("again", "x", "me@example.org", "bug"));
  EXPECT_EQ(service->getTagCounter(), 2);  // tags "log0" and "log1"
  ASSERT_TRUE(gamekit::pumpUntil([this] { return server_.captured().size() == 2; }));
  gamekit::CapturedRequest request = server_.captured()[0];
  EXPECT_EQ(request.method, "POST");
  // The fields travel in the query string of a POST with an empty body, so the test parses the
  // target and not the body.
  EXPECT_EQ(request.body, "");
  const std::string prefix = "/support/apiofficial/mobile/?method=factory.newTicket&";
  // rfind with position 0 only matches at the start, so the result is 0 exactly when the target
  // begins with the prefix.
  ASSERT_EQ(request.target.rfind(prefix, 0), 0u) << request.target;
  std::vector<std::string> keys;
  std::vector<std::string> values;
  std::string query = request.target.substr(prefix.size());
  std::size_t start = 0;
  // Splits the rest of the query on "&" and then on the first "="; keys are kept raw and values
  // are decoded. If a pair has no "=", eq is npos and eq + 1 wraps to 0, so the whole pair is
  // taken as both key and value.
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    std::string pair =
        query.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t eq = pair.find('=');
    keys.push_back(pair.substr(0, eq));
    values.push_back(decode(pair.substr(eq + 1)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{"sig_user", "pay_uid", "name", "gkey", "tag", "mobile_name",
                                      "mobile_system", "title", "description", "email", "type",
                                      "token_list", "auth", "paylevel", "roleLevel"}));
  ASSERT_EQ(values.size(), 15u);
  EXPECT_EQ(values[3], "farm@tk_en_1.0");
  // The tag value must begin with the SNS_CHANNEL metadata value followed by " lang=".
  EXPECT_EQ(values[4].rfind(TKUtilies::getMetaDataValue("SNS_CHANNEL") + " lang=", 0), 0u);
  EXPECT_EQ(values[7], "Lost crops");
  EXPECT_EQ(values[8], description);  // arrives whole: no keys smuggled in
  EXPECT_EQ(values[9], "me@example.org");
  EXPECT_EQ(values[11], "token_list");
  // auth is the MD5 digest of the email followed directly by the ticket key from the settings.
  EXPECT_EQ(values[12], TillKeep::CommUtil::getMd5Digest("me@example.orgk3y4tickets0015"));
  EXPECT_EQ(values[13].rfind("level", 0), 0u);
  EXPECT_EQ(values[14], "level0-10");
}

TEST_F(CustomerServiceTest, NothingIsSentWithoutTheServiceSettings) {
  ASSERT_TRUE(server_.start());
  server_.useAsGameServer();  // a settings list without the support entries
  TKCustomerService* service = TKCustomerService::create();
  // Without the support settings newTicket returns false, and the tag counter stays at 0.
  EXPECT_FALSE(service->newTicket("t", "d", "e", "x"));
  EXPECT_EQ(service->getTagCounter(), 0);
  // Space, "&", "=" and "/" are escaped, "é" becomes its two UTF-8 bytes %C3%A9, and "~" is left
  // unescaped.
  EXPECT_EQ(TKCustomerService::encode("a b&c=d/é~"), "a%20b%26c%3Dd%2F%C3%A9~");
}

}  // namespace
