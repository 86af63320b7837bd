// The local store: logs in through the build's channel (the desktop channel
// by default) against the local game server, then buys cash or coins. The
// payment sheet names the price; what the purchase gave is what the game
// server credited, shown with the balance the server reports. Needs the
// local game server (`./run.sh server`).

#include <string>

#include "DemoRegistry.h"
#include "Support/Channel/SNSIChannel.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/Channel/TKLocalStore.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"

// Drives the local store from login to a credited purchase. On entering, it becomes the store's
// payment sheet, listens for the channel's login notice and starts the channel login. That
// notice's id logs in to the game server with a LoginNew command, whose reply stores the session
// values and the first balance and shows the buy buttons. A buy button orders through the channel;
// the store then calls ask(), and Pay or Cancel runs the store's matching callback. update() polls
// the payment receiver and the store's outcome every frame to report a credit, a refusal or an
// unpaid purchase.
USING_NS_CC;
using TillKeep::NotifyUtil;
using TillKeep::SNSPaymentReceiver;
using TillKeep::SNSPlatform;
using TillKeep::TKLocalStore;
using TillKeep::TKNetCommand;
using TillKeep::TKNetDefault;
using TillKeep::TKNetResult;

namespace {

// Being a TKLocalStore::Sheet lets the store put its payment question to this layer through ask().
class StoreDemo : public CCLayerColor, public TKLocalStore::Sheet {
 public:
  static StoreDemo* create() {
    StoreDemo* layer = new StoreDemo();
    if (layer->initWithColor(ccc4(34, 48, 40, 255)) && layer->build()) {
      layer->autorelease();
      return layer;
    }
    delete layer;
    return nullptr;
  }

  void onEnter() override {
    CCLayerColor::onEnter();
    // The sheet and the observer are set before login() is called, so a login notice finds its
    // observer.
    TKLocalStore::shared()->setSheet(this);
    NotifyUtil::shared()->addObserver(this, callfuncO_selector(StoreDemo::onChannelLogin),
                                      "channelLoginSucc", nullptr);
    scheduleUpdate();
    setStatus("Logging in through the \"" + SNSPlatform::channelValue() + "\" channel...");
    SNSPlatform::shared()->login();
  }

  void onExit() override {
    // The sheet, the observer and the update are all removed, so neither the store nor the notices
    // reach a layer that has left the scene.
    TKLocalStore::shared()->setSheet(nullptr);
    NotifyUtil::shared()->removeAllObservers(this);
    unscheduleUpdate();
    CCLayerColor::onExit();
  }

  // The payment sheet of the local store.
  void ask(const std::string& text, CCObject* target, SEL_CallFunc pay,
           SEL_CallFunc cancel) override {
    // The store's target and its two selectors are kept until answer() calls one of them. The buy
    // buttons stay hidden while the sheet is up.
    m_sheetTarget = target;
    m_pay = pay;
    m_cancel = cancel;
    m_sheetText->setString(text.c_str());
    m_sheet->setVisible(true);
    m_buttons->setVisible(false);
    setStatus("The store asks for the payment");
  }

  void onChannelLogin(CCObject* object) {
    CCString* id = dynamic_cast<CCString*>(object);
    // The notice's object is the channel's id, or the string FAIL when the channel login failed.
    if (id == nullptr || id->compare("FAIL") == 0) {
      setStatus("The channel login failed");
      return;
    }
    // As the game's login flow does: the channel value in front of the id.
    std::string channel = SNSPlatform::channelValue();
    // E.g. channel desktop and id 42 give uid desktop:42. authcode is reset to 0 until the
    // server's reply supplies one.
    TKNetDefault::setStringValueForKey("uid", channel + ":" + id->getCString());
    TKNetDefault::setStringValueForKey("ChannelId", channel);
    TKNetDefault::setIntValueForKey("authcode", 0);
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("LoginNew");
    command->add("deviceId", id->getCString());
    command->setSuccessCallback(
        CCCallFuncO::create(this, callfuncO_selector(StoreDemo::onLogin), nullptr));
    command->setFailCallback(
        CCCallFuncO::create(this, callfuncO_selector(StoreDemo::onLoginFailed), nullptr));
    command->doSend();
    setStatus("Logging in to the game server...");
  }

  void onLogin(CCObject* result) {
    TKNetResult* reply = dynamic_cast<TKNetResult*>(result);
    CCDictionary* data = reply ? reply->getResultData() : nullptr;
    // A missing result, missing data or missing login dictionary is each handled as a failed
    // login.
    CCDictionary* login = data ? dynamic_cast<CCDictionary*>(data->objectForKey("login")) : nullptr;
    if (login == nullptr) {
      onLoginFailed(result);
      return;
    }
    TKNetDefault::setStringValueForKey("gameuid", login->valueForKey("gameuid")->getCString());
    TKNetDefault::setIntValueForKey("authcode", login->valueForKey("authcode")->intValue());
    // In the reply, points is the cash balance and coin the coins balance.
    m_cash = login->valueForKey("points")->intValue();
    m_coins = login->valueForKey("coin")->intValue();
    m_loggedIn = true;
    m_buttons->setVisible(true);
    setStatus("Logged in. Buy something.");
    showBalance();
  }

  void onLoginFailed(CCObject*) {
    // Reached both when the command fails and when the reply lacks login data; the gateway address
    // comes from static data.
    setStatus(std::string("No game server at ") +
              TillKeep::TKStaticData::shared()->stringFromKey("gateway") +
              " (start it: ./run.sh server)");
  }

  void buy(CCObject* sender) {
    // Ignored until logged in and while the store reports itself busy, so a second order cannot
    // start over an open one.
    if (!m_loggedIn || TKLocalStore::shared()->isBusy()) return;
    int tag = static_cast<CCNode*>(sender)->getTag();
    TillKeep::SNSIChannel* channel = SNSPlatform::shared()->getChannel();
    if (channel == nullptr) {
      setStatus("This build's channel has no store");
      return;
    }
    // The receiver's reply count is noted before ordering, so update() knows a new server reply by
    // a change in that count.
    m_repliesBefore = SNSPaymentReceiver::shared()->replies();
    // Tag 1 is the cash button and tag 2 the coins button. The strings match the labels: 60 cash
    // for 0.99, 5000 coins for 6.00.
    if (tag == 1) {
      channel->buy("cash_1", "99", "60", "Handful of cash");
    } else {
      channel->buy("coin_2", "600", "5000", "Chest of coins");
    }
    setStatus("Ordering...");
  }

  void answer(CCObject* sender) {
    m_sheet->setVisible(false);
    m_buttons->setVisible(true);
    // Tag 1 is Pay and tag 2 Cancel. The chosen member pointer is called on the store's target,
    // and the target is then cleared, so a second answer calls nothing.
    SEL_CallFunc chosen = static_cast<CCNode*>(sender)->getTag() == 1 ? m_pay : m_cancel;
    if (m_sheetTarget != nullptr && chosen != nullptr) (m_sheetTarget->*chosen)();
    m_sheetTarget = nullptr;
    setStatus("Waiting for the game server...");
  }

  void update(float) override {
    SNSPaymentReceiver* receiver = SNSPaymentReceiver::shared();
    // A changed count means one or more new replies. An empty refusal text counts as a credit.
    if (receiver->replies() != m_repliesBefore) {
      m_repliesBefore = receiver->replies();
      if (receiver->lastRefusal().empty()) {
        int cash = receiver->serverCash();
        int coins = receiver->serverCoins();
        std::string what;
        // Negative figures are skipped and keep the old balance. Any changed currency is named in
        // the status, but when both change, the coins text replaces the cash text. E.g. cash going
        // from 0 to 60 gives "60 cash". When nothing changed, the status names no amount.
        if (cash >= 0 && cash != m_cash) what = std::to_string(cash - m_cash) + " cash";
        if (coins >= 0 && coins != m_coins) what = std::to_string(coins - m_coins) + " coins";
        if (cash >= 0) m_cash = cash;
        if (coins >= 0) m_coins = coins;
        setStatus("The game server credited " + what);
      } else {
        setStatus("Not credited: " + receiver->lastRefusal());
      }
      showBalance();
    }
    // Each new outcome text is handled once, by comparing it with the last one seen. rfind at
    // position 0 tests the prefix, so only outcomes starting with "not paid" reach the status.
    const std::string& outcome = TKLocalStore::shared()->lastOutcome();
    if (outcome != m_lastOutcome) {
      m_lastOutcome = outcome;
      if (outcome.rfind("not paid", 0) == 0) setStatus("Purchase " + outcome);
    }
  }

 private:
  bool build() {
    CCSize size = CCDirector::sharedDirector()->getWinSize();
    CCLabelTTF* title = CCLabelTTF::create("Local store", "Helvetica", 26);
    title->setPosition(CCPoint(size.width / 2, size.height - 28));
    addChild(title);
    m_status = CCLabelTTF::create("", "Helvetica", 16);
    m_status->setPosition(CCPoint(size.width / 2, size.height - 58));
    addChild(m_status);
    m_balance = CCLabelTTF::create("", "Helvetica", 22);
    m_balance->setPosition(CCPoint(size.width / 2, size.height - 88));
    addChild(m_balance);

    m_buttons = CCMenu::create();
    m_buttons->setPosition(CCPoint(size.width / 2, size.height / 2 - 20));
    const char* labels[] = {"Buy 60 cash (0.99)", "Buy 5000 coins (6.00)"};
    for (int i = 0; i < 2; ++i) {
      CCMenuItemSprite* item =
          button(labels[i], ccc4(70, 120, 80, 255), 260, menu_selector(StoreDemo::buy));
      item->setTag(i + 1);
      item->setPosition(CCPoint(0, 28.0f - 56.0f * i));
      m_buttons->addChild(item);
    }
    m_buttons->setVisible(false);
    addChild(m_buttons);

    // The sheet is 420×150, and placing its lower-left corner 210 left of centre centres it. Its z
    // of 5 draws it over the buttons.
    m_sheet = CCLayerColor::create(ccc4(240, 236, 220, 255), 420, 150);
    m_sheet->setPosition(CCPoint(size.width / 2 - 210, size.height / 2 - 95));
    m_sheetText = CCLabelTTF::create("", "Helvetica", 18);
    m_sheetText->setColor(ccc3(40, 40, 40));
    m_sheetText->setPosition(CCPoint(210, 110));
    m_sheet->addChild(m_sheetText);
    CCMenu* answers = CCMenu::create();
    answers->setPosition(CCPoint(210, 45));
    const char* names[] = {"Pay", "Cancel"};
    for (int i = 0; i < 2; ++i) {
      CCMenuItemSprite* item =
          button(names[i], i == 0 ? ccc4(50, 130, 60, 255) : ccc4(140, 70, 60, 255), 110,
                 menu_selector(StoreDemo::answer));
      item->setTag(i + 1);
      item->setPosition(CCPoint(i == 0 ? -70.0f : 70.0f, 0));
      answers->addChild(item);
    }
    m_sheet->addChild(answers);
    m_sheet->setVisible(false);
    addChild(m_sheet, 5);
    return true;
  }

  static CCNode* face(const char* text, const ccColor4B& colour, float width) {
    CCLayerColor* tile = CCLayerColor::create(colour, width, 44);
    CCLabelTTF* label = CCLabelTTF::create(text, "Helvetica", 18);
    label->setPosition(CCPoint(width / 2, 22));
    tile->addChild(label);
    return tile;
  }

  CCMenuItemSprite* button(const char* text, const ccColor4B& colour, float width,
                           SEL_MenuHandler handler) {
    // The selected face is a third of the way to white; e.g. green 70 becomes 70 + 185 / 3 = 131.
    ccColor4B lit = ccc4(static_cast<GLubyte>(colour.r + (255 - colour.r) / 3),
                         static_cast<GLubyte>(colour.g + (255 - colour.g) / 3),
                         static_cast<GLubyte>(colour.b + (255 - colour.b) / 3), 255);
    return CCMenuItemSprite::create(face(text, colour, width), face(text, lit, width), this,
                                    handler);
  }

  void setStatus(const std::string& text) { m_status->setString(text.c_str()); }

  void showBalance() {
    std::string text = "Cash: " + std::to_string(m_cash) + "    Coins: " + std::to_string(m_coins);
    m_balance->setString(text.c_str());
  }

  CCLabelTTF* m_status = nullptr;
  CCLabelTTF* m_balance = nullptr;
  CCMenu* m_buttons = nullptr;
  CCLayerColor* m_sheet = nullptr;
  CCLabelTTF* m_sheetText = nullptr;
  CCObject* m_sheetTarget = nullptr;
  SEL_CallFunc m_pay = nullptr;
  SEL_CallFunc m_cancel = nullptr;
  bool m_loggedIn = false;
  int m_cash = 0;
  int m_coins = 0;
  int m_repliesBefore = 0;
  std::string m_lastOutcome;
};

CCScene* makeScene() {
  CCScene* scene = CCScene::create();
  if (scene) scene->addChild(StoreDemo::create());
  return scene;
}

demo::Registration reg("Store", &makeScene);

}  // namespace
