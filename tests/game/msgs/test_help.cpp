// The help and feedback dialog with its real layout and the local game
// server: the e-mail check, the form's hints, a ticket filed with the support
// endpoint, the kind check boxes, the FAQ page in the web view, and the
// contact page of the other channels.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Ext/TKLocalization.h"
#include "Ext/webview/CCWebView.h"
#include "Ext/webview/CCWebViewImpl.h"
#include "Ext/webview/CCWebViewImplLinux.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Help/TKHelpLayer.h"
#include "View/Widget/TKShowScrollingText.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/Channel.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ServerFarmEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKHelpLayer;

// The ticket key of the game's settings, which the local server checks.
const char kTicketKey[] = "tk7farm2support";

class HelpDialog : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer());
    // A settings list of the support service and the FAQ at this server,
    // in front of the game's resources.
    const std::string dir = gamekit::makeTempDir();
    std::ofstream(dir + "settings.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "<key>support_url</key><string>" << server.url("") << "</string>\n"
        << "<key>support_ticket_key</key><string>" << kTicketKey << "</string>\n"
        << "<key>faq_url_base</key><string>" << server.url("/web/faq/") << "</string>\n"
        << "</dict>\n</plist>\n";
    useGameFiles(dir);
    TillKeep::TKStaticData::purgeShared();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(dlgtest::resourceDir() +
                                                                        "text_en.xml");
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    pump.step(10, 0.1);
    TKHelpLayer::shared()->purgePopup();
    stopServer();
    DlgTest::TearDown();
  }
  TKHelpLayer* open() {
    TKHelpLayer* help = TKHelpLayer::shared();
    help->setOpenEffect(false);
    manager()->showPopup(help, true, nullptr, nullptr, true);
    pump.step(3, 0.1);
    return help;
  }
  static std::string text(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }
  static std::string floatingText() {
    TillKeep::TKShowScrollingText* shown = TillKeep::TKShowScrollingText::getCurrent();
    return shown != nullptr ? shown->getLabel()->getString() : "";
  }
  void fill(TKHelpLayer* help, const std::string& email, const std::string& description) {
    ASSERT_NE(help->getEmailBox(), nullptr);
    ASSERT_NE(help->getDescriptionBox(), nullptr);
    help->getEmailBox()->setText(email.c_str());
    help->getDescriptionBox()->setText(description.c_str());
  }
  std::vector<gamekit::CapturedRequest> tickets() {
    std::vector<gamekit::CapturedRequest> out;
    for (const auto& r : server.captured()) {
      if (r.target.find("/support/") == 0) out.push_back(r);
    }
    return out;
  }
  bool visible(TKHelpLayer* help, const char* name) {
    CCNode* node = help->member(name);
    return node != nullptr && node->isVisible();
  }
};

TEST_F(HelpDialog, EmailCheck) {
  const struct {
    const char* email;
    bool valid;
  } cases[] = {
      {"player@farm.org", true},
      {"a.b+c_d%e-f@sub.farm.co", true},
      {"write to player@farm.org please", true},  // the match is not anchored
      {"player@farm", false},                      // no dot in the domain
      {"player.farm.org", false},
      {"@farm.org", false},
      {"", false},
      {TKHelpLayer::kEmailPlaceholder, false},  // matches, but is the example
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TKHelpLayer::isValidEmail(c.email), c.valid) << c.email;
  }
}

TEST_F(HelpDialog, FormHintsThenATicketToTheSupportEndpoint) {
  TKHelpLayer* help = open();
  EXPECT_TRUE(visible(help, "problemLayer"));
  EXPECT_FALSE(visible(help, "cnInfoLayer"));
  EXPECT_FALSE(visible(help, "faqLayer"));
  EXPECT_EQ(help->getSelectedKindText(), text("payment"));

  const struct {
    const char* email;
    std::string description;
    const char* hint;
  } refused[] = {
      {"player@farm", "it broke", "subtext09"},
      {TKHelpLayer::kEmailPlaceholder, "it broke", "subtext09"},
      {"player@farm.org", "", "subtext10"},
      {"player@farm.org", text("subtext07"), "subtext10"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.email);
    fill(help, c.email, c.description);
    help->onAgreeClick(nullptr, 0);
    ASSERT_NE(help->getLastHint(), nullptr);
    EXPECT_EQ(help->getLastHint()->getString(), text(c.hint));
    EXPECT_EQ(gamekit::currentPopup(), help);
  }
  pump.step(10, 0.1);
  EXPECT_TRUE(tickets().empty());

  // Another kind, then a ticket whose texts cannot add query keys.
  auto* report = dynamic_cast<CCControlButton*>(help->member("checkBoxBtn1"));
  ASSERT_NE(report, nullptr);
  help->onCheckBoxClicked(report, 0);
  fill(help, "player@farm.org", "lost 5 gems & a cow=sad?");
  help->onAgreeClick(nullptr, 0);
  EXPECT_EQ(floatingText(), "A successful submission, Thanks for your support!");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return tickets().size() == 1; }));
  const std::string target = tickets()[0].target;
  EXPECT_EQ(gamekit::queryValue(target, "method"), "factory.newTicket");
  EXPECT_EQ(gamekit::queryValue(target, "title"), text("report"));
  EXPECT_EQ(gamekit::queryValue(target, "type"), text("report"));
  EXPECT_EQ(gamekit::queryValue(target, "description"), "lost 5 gems & a cow=sad?");
  EXPECT_EQ(gamekit::queryValue(target, "email"), "player@farm.org");
  EXPECT_EQ(gamekit::queryValue(target, "auth"),
            TillKeep::CommUtil::getMd5Digest(std::string("player@farm.org") + kTicketKey));
  pump.step(10, 0.1);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);

  // A new show starts with empty boxes.
  help = open();
  EXPECT_EQ(std::string(help->getEmailBox()->getText()), "");
}

TEST_F(HelpDialog, KindCheckBoxesMoveTheTick) {
  TKHelpLayer* help = open();
  auto tick = [&](int i) { return visible(help, ("checkMarkSp" + std::to_string(i)).c_str()); };
  EXPECT_TRUE(tick(0));
  auto* box2 = dynamic_cast<CCControlButton*>(help->member("checkBoxBtn2"));
  help->onCheckBoxClicked(box2, 0);
  EXPECT_EQ(help->getSelectedKind(), 2);
  EXPECT_EQ(help->getSelectedKindText(), text("comment"));
  EXPECT_FALSE(tick(0));
  EXPECT_TRUE(tick(2));
  help->onCheckBoxClicked(box2, 0);  // already chosen
  EXPECT_TRUE(tick(2));
  CCNode* stray = CCNode::create();
  stray->setTag(7);
  help->onCheckBoxClicked(stray, 0);
  EXPECT_EQ(help->getSelectedKind(), 2);
}

// A node's box in the window.
CCRect worldBox(CCNode* node) {
  const CCRect box = node->boundingBox();
  CCNode* parent = node->getParent();
  if (parent == nullptr) return box;
  const CCPoint a = parent->convertToWorldSpace(box.origin);
  const CCPoint b = parent->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
  return CCRect(a.x, a.y, b.x - a.x, b.y - a.y);
}

TEST_F(HelpDialog, TheFormsBoxesLabelsAndSendButtonStandApart) {
  TKHelpLayer* help = open();
  // The four kinds: no box or label touches another, and all stay on the panel.
  std::vector<std::pair<std::string, CCNode*>> kinds;
  for (int i = 0; i < 4; ++i) {
    for (const char* name : {"checkBoxBtn", "quetionTxt"}) {
      const std::string member = name + std::to_string(i);
      ASSERT_NE(help->member(member.c_str()), nullptr) << member;
      kinds.emplace_back(member, help->member(member.c_str()));
    }
  }
  CCNode* send = help->member("okBtn");
  CCNode* address = help->member("emailTF");
  CCNode* description = help->member("sbg");
  ASSERT_NE(send, nullptr);
  ASSERT_NE(address, nullptr);
  ASSERT_NE(description, nullptr);
  CCNode* panel = static_cast<CCNode*>(address->getParent()->getChildren()->objectAtIndex(0));
  const CCRect onPanel = worldBox(panel);
  for (size_t a = 0; a < kinds.size(); ++a) {
    const CCRect box = worldBox(kinds[a].second);
    EXPECT_GE(box.getMinX(), onPanel.getMinX()) << kinds[a].first;
    EXPECT_LE(box.getMaxX(), onPanel.getMaxX()) << kinds[a].first;
    for (size_t b = a + 1; b < kinds.size(); ++b) {
      EXPECT_FALSE(box.intersectsRect(worldBox(kinds[b].second)))
          << kinds[a].first << " and " << kinds[b].first;
    }
  }
  // Send stands clear of the support address under it and of the field over it.
  EXPECT_FALSE(worldBox(send).intersectsRect(worldBox(address)));
  EXPECT_FALSE(worldBox(send).intersectsRect(worldBox(description)));
}

TEST_F(HelpDialog, FaqTabShowsThePageOfTheLanguage) {
  TKHelpLayer* help = open();
  help->onFaqBtnClick(nullptr, 0);
  EXPECT_EQ(help->getCurrentTab(), 1);
  EXPECT_FALSE(visible(help, "problemLayer"));
  EXPECT_TRUE(visible(help, "faqLayer"));
  CCWebView* page = help->getFaqView();
  ASSERT_NE(page, nullptr);
  auto* view = page->getImpl()->getPlatformView();
  EXPECT_EQ(view->getUrl(),
            server.url("/web/faq/") + TillKeep::TKStaticData::shared()->getLanguage());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !view->isLoading(); }));
  EXPECT_EQ(view->getTitle(), "Frequently asked questions");

  // Back to the form: the page hides; again to the FAQ: the same page.
  help->onProBtnClick(nullptr, 0);
  EXPECT_FALSE(page->isVisible());
  EXPECT_TRUE(visible(help, "problemLayer"));
  help->onFaqBtnClick(nullptr, 0);
  EXPECT_EQ(help->getFaqView(), page);
  EXPECT_TRUE(page->isVisible());

  // Closed on the FAQ tab: hidden; shown again once the dialog is up.
  help->onCloseBtn(nullptr, 0);
  EXPECT_FALSE(page->isVisible());
  pump.step(10, 0.1);
  help = open();
  help->onShowCompleted();
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(help->getCurrentTab(), 1);

  // A language change drops the page; the next visit makes a new one.
  help->onReloadCCB();
  EXPECT_EQ(help->getFaqView(), nullptr);
}

TEST_F(HelpDialog, OtherChannelsShowTheContactPage) {
  gamekit::ScopedChannel store("quellan");
  TKHelpLayer* help = open();
  EXPECT_FALSE(visible(help, "problemLayer"));
  EXPECT_TRUE(visible(help, "cnInfoLayer"));
  EXPECT_EQ(help->getEmailBox(), nullptr);
  help->onFaqBtnClick(nullptr, 0);
  help->onProBtnClick(nullptr, 0);
  EXPECT_FALSE(visible(help, "problemLayer"));
  EXPECT_TRUE(visible(help, "cnInfoLayer"));
}

}  // namespace
