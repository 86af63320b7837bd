/*
 * Runs the seven-day login reward dialog: it draws the slots from the session's seven-day values,
 * claims the due day and reconciles the result with the server. onloadCommodity works out every
 * slot's look from two things: sevenDayGet, the number of days already claimed, and whether
 * sevenDayLastDay equals sevenDayToday. A claim takes effect at once: the session advances, the
 * reward is credited and its icon flown, and a SevenDayClaim that remembers the earlier values is
 * sent as the target of both network callbacks. When the server pays, its reply goes to
 * takeClaimReply; when it refuses, the earlier values are restored and the slots redrawn. One
 * instance lives in s_instance from shared() until purgePopup or the destructor clears it.
 */
#include "View/Dlg/SevenDaysReward/SevenDaysRewardLayer.h"

#include <cstdlib>
#include <string>

#include "Controller/PetManger.h"
#include "Controller/TKActivityManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/SevenDaysReward/SevenDogNode.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Id of the UI container that reward icons fly into; sevenBack removes the landed icon from it.
constexpr int kLootContainer = 2500;
// Index of day 7 in m_claim and m_empty, where both tables hold dogbtn; the six-entry sprite
// tables have no such index.
constexpr int kDogDay = 6;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// These helpers accept null members, which stay null when the layout has no node of that name.
void setTitle(CCControlButton* button, const std::string& title) {
  if (button != nullptr) button->setTitleForState(CCString::create(title), CCControlStateNormal);
}
void setEnabled(CCControlButton* button, bool on) {
  if (button != nullptr) button->setEnabled(on);
}
void setShown(CCNode* node, bool on) {
  if (node != nullptr) node->setVisible(on);
}

// A day's reward: cash to the purse, any other item to the package; a
// negative count takes it back.
void credit(int item, int count) {
  // updateCashAndCoin charges positive amounts (buyGoods pays this way), so passing -count adds
  // count; the negative count of a refusal therefore becomes a charge.
  if (item == 100020) {
    if (TKPlayer* player = me()) player->updateCashAndCoin(-count, 0);
  } else if (TKGameSession* s = session()) {
    s->updatePackageItemCountById(item, count);
  }
}

// Reads key as an integer, e.g. {"get": "3"} gives 3; a missing key, a null dictionary or a value
// that is not a CCString gives fallback.
int readInt(CCDictionary* d, const char* key, int fallback) {
  auto* v = d != nullptr ? dynamic_cast<CCString*>(d->objectForKey(key)) : nullptr;
  return v != nullptr ? v->intValue() : fallback;
}

// One claim sent: what the dialog applied at once, taken back exactly when
// the server refuses it; the server's figures over the dialog's own when it
// pays.
class SevenDayClaim : public CCObject {
 public:
  // lastDay and got hold the session's sevenDayLastDay and sevenDayGet from before the claim;
  // count is 0 when nothing was credited.
  SevenDayClaim(int day, int item, int count, int lastDay, int got)
      : m_day(day), m_item(item), m_count(count), m_lastDay(lastDay), m_got(got) {}

  // Success callback: the reply's result data goes to takeClaimReply; a result that is not a
  // TKNetResult passes null, which takeClaimReply ignores.
  void onPaid(CCObject* result) {
    auto* reply = dynamic_cast<TKNetResult*>(result);
    SevenDaysRewardLayer::takeClaimReply(reply != nullptr ? reply->getResultData() : nullptr);
  }

  // Failure callback, which reverses what the click handler applied. Example: a refused day 3 that
  // paid 2 units takes the 2 back, sets get back to 2 and lastDay to its old value, so
  // onloadCommodity offers slot 2 again.
  void onRefused(CCObject*) {
    if (m_count != 0) credit(m_item, -m_count);
    if (TKGameSession* s = session()) {
      s->sevenDayLastDay = m_lastDay;
      s->sevenDayGet = m_got;
    }
    // Day 7 pays with the dog that onDogClick adds, so a refusal removes it.
    if (m_day == 7) PetManger::shared()->removeHerdingdog();
    // The day's slot is due again when the dialog is still up.
    if (SevenDaysRewardLayer::hasShared() && m_day < 7)
      SevenDaysRewardLayer::shared()->onloadCommodity();
  }

 private:
  int m_day, m_item, m_count, m_lastDay, m_got;
};

// The end of a reward icon's flight: hands the icon's tag to sevenBack.
class FlightEnd : public CCObject {
 public:
  // Retains the CCInteger for the life of this object; its pointer travels as the callback data,
  // so it stays valid as long as the FlightEnd does.
  explicit FlightEnd(int tag) : m_tag(CCInteger::create(tag)) { m_tag->retain(); }
  ~FlightEnd() override { m_tag->release(); }
  CCInteger* tag() const { return m_tag; }
  void done(CCNode* node, void* data) { SevenDaysRewardLayer::sevenBack(node, data); }

 private:
  CCInteger* m_tag;
};

// Sends the claim for day (1 to 7) to the seven-day login activity; claim is the target of both
// callbacks, so either handler sees the values it recorded.
void sendClaim(SevenDayClaim* claim, int day) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", "LoginSevenDayActivity");
  command->add("action", "LoginSevenDayAward");
  CCDictionary* params = CCDictionary::create();
  params->setObject(CCInteger::create(day), "day");
  command->add("activityParams", params);
  command->setSuccessCallback(
      CCCallFuncO::create(claim, callfuncO_selector(SevenDayClaim::onPaid), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(claim, callfuncO_selector(SevenDayClaim::onRefused), nullptr));
  command->doSend();
}

}  // namespace

// Parallel tables: day index d pays std::atoi(kCounts[d]) units of item std::atoi(kItemIds[d]);
// for example, index 1 pays 2 of 100010. Each icon frame is "<id>.png".
const char* const SevenDaysRewardLayer::kItemIds[6] = {"100011", "100010", "100016",
                                                       "100012", "100013", "100020"};
const char* const SevenDaysRewardLayer::kCounts[6] = {"1", "2", "1", "2", "1", "2"};

SevenDaysRewardLayer* SevenDaysRewardLayer::s_instance = nullptr;

// Creates and inits the dialog on the first call; hasShared tests for it without creating one.
SevenDaysRewardLayer* SevenDaysRewardLayer::shared() {
  if (s_instance == nullptr) {
    s_instance = new SevenDaysRewardLayer();
    s_instance->init();
  }
  return s_instance;
}

bool SevenDaysRewardLayer::hasShared() { return s_instance != nullptr; }

SevenDaysRewardLayer::SevenDaysRewardLayer() {
  setCCBFileName("sevenDaysReward.ccbi");
  setPopupTag(2437);
  setClassName("SevenDaysRewardLayer");
}

// Clears s_instance only if it points here, then drops the references that bindRetainedMember took
// for each CCB member.
SevenDaysRewardLayer::~SevenDaysRewardLayer() {
  if (s_instance == this) s_instance = nullptr;
  for (int i = 0; i < 7; ++i) CC_SAFE_RELEASE(dayLb[i]);
  for (int i = 0; i < 6; ++i) {
    CC_SAFE_RELEASE(rewardbg[i]);
    CC_SAFE_RELEASE(sprite[i]);
    CC_SAFE_RELEASE(numLb[i]);
    CC_SAFE_RELEASE(right[i]);
    CC_SAFE_RELEASE(light[i]);
    CC_SAFE_RELEASE(rewardbtn[i]);
    CC_SAFE_RELEASE(emptyBtn[i]);
  }
  CC_SAFE_RELEASE(dogbtn);
  CC_SAFE_RELEASE(dogtext);
  CC_SAFE_RELEASE(titleText);
  CC_SAFE_RELEASE(dogAinLayer);
  CC_SAFE_RELEASE(sevenLayerDis);
  CC_SAFE_RELEASE(showDisLyaer);
  CC_SAFE_RELEASE(textLb1);
  CC_SAFE_RELEASE(textLb2);
  CC_SAFE_RELEASE(textLb3);
  CC_SAFE_RELEASE(wenhaobtn);
  CC_SAFE_RELEASE(fanhuiBtn);
  CC_SAFE_RELEASE(closeBtn);
}

bool SevenDaysRewardLayer::init() { return true; }

// Only the registered instance drops the reference that new took in shared(); clearing s_instance
// first lets a later shared() build a fresh dialog.
void SevenDaysRewardLayer::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

// Binds the nodes named in the .ccbi to members and keeps a reference to each.
bool SevenDaysRewardLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                     CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // Numbered members: "<stem><index>".
  const size_t digit = name.find_first_of("0123456789");
  // Only a single trailing digit counts. "dayLb6" splits into stem "dayLb" and index 6. "textLb1"
  // also splits but matches no stem, so it falls through to its own name below. "rewardbg12" is
  // not treated as numbered, matches no name and stays unbound.
  if (digit != std::string::npos && digit + 1 == name.size()) {
    const std::string stem = name.substr(0, digit);
    const int i = name[digit] - '0';
    // dayLb has seven slots (0 to 6) and the other tables six; an index beyond those falls through
    // to the name checks, which refuse it.
    if (stem == "dayLb" && i <= 6) return bindRetainedMember(dayLb[i], node), true;
    if (i <= 5) {
      if (stem == "rewardbg") return bindRetainedMember(rewardbg[i], node), true;
      if (stem == "sprite") return bindRetainedMember(sprite[i], node), true;
      if (stem == "numLb") return bindRetainedMember(numLb[i], node), true;
      if (stem == "right") return bindRetainedMember(right[i], node), true;
      if (stem == "light") return bindRetainedMember(light[i], node), true;
      if (stem == "rewardbtn") return bindRetainedMember(rewardbtn[i], node), true;
      if (stem == "emptyBtn") return bindRetainedMember(emptyBtn[i], node), true;
    }
  }
  if (name == "dogbtn")
    bindRetainedMember(dogbtn, node);
  else if (name == "dogtext")
    bindRetainedMember(dogtext, node);
  else if (name == "titleText")
    bindRetainedMember(titleText, node);
  else if (name == "dogAinLayer")
    bindRetainedMember(dogAinLayer, node);
  else if (name == "sevenLayerDis")
    bindRetainedMember(sevenLayerDis, node);
  else if (name == "showDisLyaer")
    bindRetainedMember(showDisLyaer, node);
  else if (name == "textLb1")
    bindRetainedMember(textLb1, node);
  else if (name == "textLb2")
    bindRetainedMember(textLb2, node);
  else if (name == "textLb3")
    bindRetainedMember(textLb3, node);
  else if (name == "wenhaobtn")
    bindRetainedMember(wenhaobtn, node);
  else if (name == "fanhuiBtn")
    bindRetainedMember(fanhuiBtn, node);
  else if (name == "closeBtn")
    bindRetainedMember(closeBtn, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler SevenDaysRewardLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                         const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // Maps the handler names in the .ccbi to members; onFanHuiClick is reached through
  // onFanHuiButton, whose signature fits a control handler.
  if (selector == "onCloseBtnClick") return cccontrol_selector(SevenDaysRewardLayer::onCloseBtn);
  if (selector == "onRewardClick") return cccontrol_selector(SevenDaysRewardLayer::onRewardClick);
  if (selector == "onWenHaoClick") return cccontrol_selector(SevenDaysRewardLayer::onWenHaoClick);
  if (selector == "onDogClick") return cccontrol_selector(SevenDaysRewardLayer::onDogClick);
  if (selector == "onFanHuiClick") return cccontrol_selector(SevenDaysRewardLayer::onFanHuiButton);
  return nullptr;
}

// Sets the texts and the day-indexed tables once the layout is loaded, then draws the slots.
void SevenDaysRewardLayer::initialize() {
  m_pageCount = 0;
  for (int i = 0; i < 6; ++i) {
    if (dayLb[i] != nullptr) dayLb[i]->setString((std::to_string(i + 1) + " Day").c_str());
  }
  if (dayLb[6] != nullptr) dayLb[6]->setString("7 Day");
  if (dogtext != nullptr) dogtext->setString(text("7DayDetail"));
  if (titleText != nullptr) titleText->setString(text("7DayTitle"));
  if (textLb1 != nullptr) textLb1->setString(text("ShepherdDogTitle"));
  if (textLb2 != nullptr) textLb2->setString(text("ShepherdDogInfo1"));
  if (textLb3 != nullptr) textLb3->setString(text("ShepherdDogInfo2"));
  setTitle(fanhuiBtn, text("back"));

  // Copies the CCB members into day-indexed tables so the other methods can address a slot by its
  // day.
  for (int i = 0; i < 6; ++i) {
    m_halo[i] = light[i];
    m_tick[i] = right[i];
    m_background[i] = rewardbg[i];
    m_icon[i] = sprite[i];
    m_count[i] = numLb[i];
    m_claim[i] = rewardbtn[i];
    m_empty[i] = emptyBtn[i];
  }
  m_claim[kDogDay] = dogbtn;
  m_empty[kDogDay] = dogbtn;

  // No closing before a claim.
  setEnabled(closeBtn, false);
  // Every button is first titled and disabled; onloadCommodity then enables the one that is due.
  // The dog button keeps the title "7 Day" until it is due.
  for (int i = 0; i <= kDogDay; ++i) {
    setTitle(m_claim[i], text("Receive"));
    if (i == kDogDay) setTitle(m_claim[i], "7 Day");
    setEnabled(m_empty[i], false);
    setEnabled(m_claim[i], false);
  }
  onloadCommodity();

  // The dog animates in a loop in its layer; setState(true) builds the skeleton.
  m_dog = SevenDogNode::create();
  m_dog->setState(true);
  m_dog->setPosition(CCPoint(130, -10));
  m_dog->setScale(0.9f);
  if (dogAinLayer != nullptr) dogAinLayer->addChild(m_dog);
}

// Example: with get 2 and nothing claimed today, lastTicked is 2, so slots 0 to 2 take the ticked
// branch and 3 to 5 are greyed; the block below then makes slot 2 claimable, hides its tick and
// spins its halo. With get 3 and a claim made today, lastTicked is 2, so slot 2 keeps its tick and
// shows no button.
void SevenDaysRewardLayer::onloadCommodity() {
  TKGameSession* s = session();
  if (s == nullptr) return;
  const bool claimedToday = s->sevenDayLastDay == s->sevenDayToday;
  const int n = s->sevenDayGet;
  const int lastTicked = claimedToday ? n - 1 : n;
  for (int d = 0; d < 6; ++d) {
    if (m_icon[d] != nullptr) {
      CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
          (std::string(kItemIds[d]) + ".png").c_str());
      if (frame != nullptr) m_icon[d]->setDisplayFrame(frame);
    }
    if (m_count[d] != nullptr) m_count[d]->setString((std::string("x") + kCounts[d]).c_str());
    if (d > lastTicked) {
      if (m_background[d] != nullptr) CommUtil::disableSprite(m_background[d]);
      if (m_icon[d] != nullptr) CommUtil::disableSprite(m_icon[d]);
      if (m_count[d] != nullptr) CommUtil::disableSprite(m_count[d]);
      setShown(m_claim[d], false);
      setEnabled(m_claim[d], false);
      setShown(m_tick[d], false);
      setEnabled(m_empty[d], false);
    } else {
      setEnabled(m_empty[d], false);
      setShown(m_claim[d], false);
      setShown(m_tick[d], true);
    }
    // Every halo stops here, so after the block below only the due slot spins.
    if (m_halo[d] != nullptr) {
      m_halo[d]->stopAllActions();
      m_halo[d]->setVisible(false);
    }
  }
  if (claimedToday) {
    // n is 7 only after the dog has been claimed; the dog's index 6 has buttons but no tick
    // sprite.
    if (n >= 1 && n <= 7) {
      setEnabled(m_empty[n - 1], false);
      setShown(m_claim[n - 1], false);
      setEnabled(m_claim[n - 1], false);
      if (n != 7) setShown(m_tick[n - 1], true);
    }
  } else if (n >= 0 && n <= kDogDay) {
    setShown(m_empty[n], true);  // back after a refused claim hid it
    setEnabled(m_empty[n], true);
    setEnabled(m_claim[n], true);
    setShown(m_claim[n], true);
    if (n == kDogDay) {
      setTitle(m_claim[n], text("Receive"));
    } else {
      setShown(m_tick[n], false);
      if (CCSprite* halo = m_halo[n]) {
        halo->setVisible(true);
        halo->runAction(CCRepeatForever::create(CCSequence::create(
            CCRotateTo::create(2.0f, 180.0f), CCRotateTo::create(2.0f, 360.0f), nullptr)));
      }
    }
  }
}

// The question button pulses only while the reward page is showing (m_pageCount 0).
void SevenDaysRewardLayer::onActive() {
  if (closeBtn != nullptr) closeBtn->setScale(0.8f);
  if (wenhaobtn != nullptr && m_pageCount == 0) {
    wenhaobtn->stopAllActions();
    wenhaobtn->runAction(CCRepeatForever::create(
        CCSequence::create(CCScaleTo::create(0.5f, 0.8f), CCScaleTo::create(0.5f, 0.6f), nullptr)));
  }
}

// Each day slot carries its 0-based day as its button tag.
void SevenDaysRewardLayer::onRewardClick(CCObject* sender, unsigned int) {
  auto* node = dynamic_cast<CCNode*>(sender);
  TKGameSession* s = session();
  if (node == nullptr || s == nullptr) return;
  const int d = node->getTag();
  // Only the day that is due, once: a second tap before the reply, or a
  // slot's button of another day, claims nothing.
  if (d < 0 || d > 5 || d != s->sevenDayGet || s->sevenDayLastDay == s->sevenDayToday) return;
  setEnabled(closeBtn, true);
  if (CCSprite* halo = m_halo[s->sevenDayGet]) {
    halo->stopAllActions();
    halo->setVisible(false);
  }
  const int item = std::atoi(kItemIds[d]);
  const int count = std::atoi(kCounts[d]);
  // A reward whose item has no database row is neither credited nor flown, and its claim records
  // count 0, so a refusal takes nothing back.
  const bool known =
      dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(item)) != nullptr;
  setShown(m_claim[d], false);
  setShown(m_empty[d], false);
  setShown(m_tick[d], true);
  auto* claim =
      new SevenDayClaim(d + 1, item, known ? count : 0, s->sevenDayLastDay, s->sevenDayGet);
  claim->autorelease();
  s->sevenDayLastDay = s->sevenDayToday;
  // Example: with get 2, a tap on slot 2 sends day 3, raises get to 3 and sets lastDay to today.
  s->sevenDayGet += 1;
  if (known) {
    credit(item, count);
    const CCSize design = CCDirector::sharedDirector()->getWinSize();
    // The icon's tag travels with the flight's callback, which owns it: a
    // flight cut short (the farm left) leaves nothing behind.
    auto* end = new FlightEnd(item);
    end->autorelease();
    UIUtil::playRewardAni(
        CCPoint(design.width / 2, design.height / 2), 1, 1.65f,
        (std::string(kItemIds[d]) + ".png").c_str(), 0.5f, 1, "storage", count, item,
        CCCallFuncND::create(end, callfuncND_selector(FlightEnd::done), end->tag()),
        kLootContainer);
  }
  sendClaim(claim, d + 1);
}

void SevenDaysRewardLayer::onDogClick(CCObject*, unsigned int) {
  TKGameSession* s = session();
  // The dog is due only once days 1 to 6 are claimed (get 6) and nothing has been claimed today.
  if (s == nullptr || s->sevenDayGet != kDogDay || s->sevenDayLastDay == s->sevenDayToday) return;
  // Item 0 and count 0 mean a refusal credits nothing back, though it still removes the dog.
  auto* claim = new SevenDayClaim(7, 0, 0, s->sevenDayLastDay, s->sevenDayGet);
  claim->autorelease();
  s->sevenDayGet += 1;
  s->sevenDayLastDay = s->sevenDayToday;
  setShown(dogbtn, false);
  PetManger::shared()->addHerdingdog();
  sendClaim(claim, 7);
  // This close passes the guard in onCloseBtn because lastDay now equals today.
  onCloseBtn(nullptr, 0);
}

void SevenDaysRewardLayer::onCloseBtn(CCObject*, unsigned int) {
  // Before a claim the close button is off: the dialog stays.
  if (closeBtn != nullptr && !closeBtn->isEnabled() && session() != nullptr &&
      session()->sevenDayLastDay != session()->sevenDayToday) {
    return;
  }
  // The extra reference keeps this object alive through close() and finish(), even if closing
  // drops all the others.
  retain();
  close();
  TKActivityManager::shared()->finish("sevenDaysAct");
  release();
}

void SevenDaysRewardLayer::showRewardPage(bool rewards) {
  setShown(sevenLayerDis, rewards);
  setShown(showDisLyaer, !rewards);
}

// Odd counts show the dog page and even counts the rewards: taps 1, 2 and 3 give dog, rewards,
// dog.
void SevenDaysRewardLayer::onWenHaoClick(CCObject*, unsigned int) {
  m_pageCount += 1;
  if (m_pageCount % 2 == 1) {
    if (wenhaobtn != nullptr) {
      wenhaobtn->stopAllActions();
    }
    showRewardPage(false);
  } else {
    showRewardPage(true);
  }
}

// Resetting to 0 makes the next question tap odd again, so it opens the dog page.
void SevenDaysRewardLayer::onFanHuiClick() {
  m_pageCount = 0;
  showRewardPage(true);
}

void SevenDaysRewardLayer::onFanHuiButton(CCObject*, unsigned int) { onFanHuiClick(); }

// The server's figures replace the ones this dialog advanced locally.
void SevenDaysRewardLayer::takeClaimReply(CCDictionary* data) {
  TKGameSession* s = session();
  if (data == nullptr || s == nullptr) return;
  if (auto* record = dynamic_cast<CCDictionary*>(data->objectForKey("LoginSevenDayActivity"))) {
    s->sevenDayLastDay = readInt(record, "lastday", s->sevenDayLastDay);
    s->sevenDayToday = readInt(record, "today", s->sevenDayToday);
    const int got = readInt(record, "get", s->sevenDayGet);
    if (got >= 0 && got <= 7) s->sevenDayGet = got;
  }
  if (TKPlayer* player = me()) {
    // Example: with local points 100 and server points 120, updateCashAndCoin(-20, 0) adds 20 to
    // match the server. A negative or missing figure changes nothing.
    const int points = readInt(data, "points", player->points);
    if (points >= 0 && points != player->points) {
      player->updateCashAndCoin(player->points - points, 0);
    }
  }
  if (auto* package = dynamic_cast<CCDictionary*>(data->objectForKey("package"))) {
    CCDictElement* element = nullptr;
    // Each package entry sets the local count to the server's by adding the difference: server 5
    // and local 3 add 2. Negative counts and keys that contain anything but digits are skipped.
    CCDICT_FOREACH(package, element) {
      auto* count = dynamic_cast<CCString*>(element->getObject());
      if (count == nullptr || count->intValue() < 0) continue;
      const std::string id = element->getStrKey();
      if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
      s->updatePackageItemCountById(id, count->intValue() - s->getItemCountInPackageById(id));
    }
  }
}

// data is the CCInteger held by FlightEnd, the claim's item id; the icon with that tag leaves the
// loot container.
void SevenDaysRewardLayer::sevenBack(CCNode*, void* data) {
  auto* tag = static_cast<CCInteger*>(data);
  if (tag == nullptr) return;
  if (CCNode* loot = UIUtil::getContainerByTag(kLootContainer)) {
    loot->removeChildByTag(tag->getValue(), true);
  }
}

// The claim and empty getters accept day 6 for the dog; the sprite getters stop at 5.
CCControlButton* SevenDaysRewardLayer::getClaimButton(int day) const {
  return day >= 0 && day <= 6 ? m_claim[day] : nullptr;
}
CCControlButton* SevenDaysRewardLayer::getEmptyButton(int day) const {
  return day >= 0 && day <= 6 ? m_empty[day] : nullptr;
}
CCSprite* SevenDaysRewardLayer::getTick(int day) const {
  return day >= 0 && day < 6 ? m_tick[day] : nullptr;
}
CCSprite* SevenDaysRewardLayer::getHalo(int day) const {
  return day >= 0 && day < 6 ? m_halo[day] : nullptr;
}
CCSprite* SevenDaysRewardLayer::getIcon(int day) const {
  return day >= 0 && day < 6 ? m_icon[day] : nullptr;
}
CCLabelTTF* SevenDaysRewardLayer::getCountLabel(int day) const {
  return day >= 0 && day < 6 ? m_count[day] : nullptr;
}

}  // namespace TillKeep
