/*
 * Builds the peddler's dialog for buying service days and sells one of its three offers.
 * initialize() reads the peddler record's day offers and names the first three keys as buy times 1
 * to 3. onActive() then runs initData() to read the sale's end, loadFont() to fill prices and
 * labels, and sets which price layers show. A buy button goes to gotoBuyTime(), which uses
 * priceOf() to pick the base, sale or VIP price, and either pays and extends the service through
 * TKPeddlersManager or opens the recharge popup.
 */
#include "View/Dlg/Peddler/PeddlersBuyTimesUI.h"

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKPeddlersManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Peddler/PeddlersBeginUI.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Raw localized text for a key.
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

const char* const kLabels[] = {"dayLabel1",     "dayLabel2",     "dayLabel3",   "diamondLabel1",
                               "diamondLabel2", "diamondLabel3", "noThanksLabel", "doYouOwnLabel",
                               "discountlb1",   "discountlb2",   "discountlb3", "perlb1",
                               "perlb2"};
const char* const kLayers[] = {"donkeyLayer", "discountLayer", "percentageLayer", "vipLayer"};

// Requires a session, a VIP record and an active VIP state, so a missing session counts as not
// VIP.
bool isVip() {
  TKGameSession* s = session();
  return s != nullptr && s->vip != nullptr && s->vip->isVip();
}

void setText(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

// Only the first "{0}" is replaced. A text with no placeholder comes back unchanged, without the
// argument.
std::string withArg(const char* key, const std::string& arg) {
  std::string out = text(key);
  const size_t at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, arg);
  return out;
}

}  // namespace

// The one shared dialog. It is created lazily by shared() and cleared by purgePopup() or the
// destructor.
PeddlersBuyTimesUI* PeddlersBuyTimesUI::s_shared = nullptr;

PeddlersBuyTimesUI* PeddlersBuyTimesUI::shared() {
  if (s_shared == nullptr) {
    s_shared = new PeddlersBuyTimesUI();
    s_shared->init();
  }
  return s_shared;
}

// The labels dictionary is retained here and released in the destructor. It exists before the
// layout binds any member into it.
PeddlersBuyTimesUI::PeddlersBuyTimesUI() {
  setCCBFileName("peddlersBuyTimes.ccbi");
  setPopupTag(2438);
  m_labels = CCDictionary::create();
  m_labels->retain();
}

PeddlersBuyTimesUI::~PeddlersBuyTimesUI() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(m_dayOffers);
  CC_SAFE_RELEASE(m_features);
  CC_SAFE_RELEASE(m_labels);
}

// Only the current shared instance drops itself. A stale instance returns without releasing
// anything.
void PeddlersBuyTimesUI::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

// Labels and layers share one name-keyed dictionary. A name from a list is stored only when the
// node has that list's type, so a layer bound under a label name is rejected.
bool PeddlersBuyTimesUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                   CCNode* node) {
  if (target != this || memberName == nullptr || node == nullptr) return false;
  const std::string n = memberName;
  for (const char* name : kLabels) {
    if (n == name && dynamic_cast<CCLabelTTF*>(node) != nullptr) {
      m_labels->setObject(node, n);
      return true;
    }
  }
  for (const char* name : kLayers) {
    if (n == name && dynamic_cast<CCLayer*>(node) != nullptr) {
      m_labels->setObject(node, n);
      return true;
    }
  }
  return false;
}

// A name that was never bound, or that holds a layer, gives nullptr. Callers check the result
// before use.
CCLabelTTF* PeddlersBuyTimesUI::getLabel(const std::string& name) {
  return dynamic_cast<CCLabelTTF*>(m_labels->objectForKey(name));
}

CCLayer* PeddlersBuyTimesUI::getLayer(const std::string& name) {
  return dynamic_cast<CCLayer*>(m_labels->objectForKey(name));
}

// The close and "no thanks" buttons share one handler. Any other unknown name gives nullptr.
SEL_CCControlHandler PeddlersBuyTimesUI::onResolveCCBCCControlSelector(CCObject* target,
                                                                       const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onClosedClick" || n == "noThanksClick") {
    return cccontrol_selector(PeddlersBuyTimesUI::onClosedClick);
  }
  if (n == "onOneClick") return cccontrol_selector(PeddlersBuyTimesUI::onOneClick);
  if (n == "onTwoClick") return cccontrol_selector(PeddlersBuyTimesUI::onTwoClick);
  if (n == "onThreeClick") return cccontrol_selector(PeddlersBuyTimesUI::onThreeClick);
  return nullptr;
}

// Reads "buyTimeData" from the peddler record. The new dictionary is retained before the old one
// is released, so re-adopting the same object stays valid.
void PeddlersBuyTimesUI::initialize() {
  CCDictionary* record = TKPeddlersManager::shared()->getPeddlersData();
  auto* days =
      record != nullptr ? dynamic_cast<CCDictionary*>(record->objectForKey("buyTimeData")) : nullptr;
  CC_SAFE_RETAIN(days);
  CC_SAFE_RELEASE(m_dayOffers);
  m_dayOffers = days;
  // Without offers, buy times 1 to 3 keep whatever the manager held before.
  if (m_dayOffers == nullptr) return;
  TKPeddlersManager* peddler = TKPeddlersManager::shared();
  int i = 0;
  CCDictElement* element = nullptr;
  // The first three keys in the dictionary's iteration order become buy times 1, 2 and 3. Extra
  // keys are ignored.
  CCDICT_FOREACH(m_dayOffers, element) {
    const std::string key = element->getStrKey();
    if (i == 0) peddler->setBuyTime1(key);
    if (i == 1) peddler->setBuyTime2(key);
    if (i == 2) peddler->setBuyTime3(key);
    if (++i == 3) break;
  }
}

// Rebuilt on every activation, so the feature list always reflects the current open parameters.
void PeddlersBuyTimesUI::initData() {
  CC_SAFE_RELEASE(m_features);
  m_features = CCDictionary::create();
  m_features->retain();
  TKGameSession* s = session();
  // openparams is split on "," into entries and each entry on ":" into key and value.
  if (s != nullptr) CommUtil::strToDic(s->openparams, ",", ":", m_features);
  // m_saleLeft becomes the sale end minus now, in seconds: an end of 5000 at time 4700 gives 300.
  // Without the key, the previous value stays.
  if (m_features->objectForKey("expressActivity") != nullptr) {
    m_saleLeft = m_features->valueForKey("expressActivity")->intValue() - CommUtil::getCurrentTime();
  }
}

// The sale counts as running at zero seconds left. priceOf() needs at least one second.
bool PeddlersBuyTimesUI::saleRuns() const {
  TKGameSession* s = session();
  return s != nullptr && s->openparams.find("expressActivity") != std::string::npos &&
         m_saleLeft >= 0;
}

void PeddlersBuyTimesUI::loadFont() {
  if (CCLabelTTF* label = getLabel("doYouOwnLabel")) {
    UIUtil::fitlabelForHeight(label, text("peddlersBuyTimesInfoText"));
  }
  if (CCLabelTTF* label = getLabel("noThanksLabel")) {
    UIUtil::fitlabelForHeight(label, text("peddlersBuyTimesThankCellText"));
  }
  TKGameSession* s = session();
  CCArray* prices = s != nullptr ? s->expressPriceList : nullptr;
  // Price i comes from the session's express price list, and a missing list, index or non-string
  // entry gives 0.
  auto price = [&](unsigned int i) {
    auto* p = prices != nullptr && i < prices->count()
                  ? dynamic_cast<CCString*>(prices->objectAtIndex(i))
                  : nullptr;
    return p != nullptr ? p->intValue() : 0;
  };
  m_price1 = price(0);
  m_price2 = price(1);
  m_price3 = price(2);
  // VIP prices come from the VIP function limit 9 divided by 10. For a limit of 100, q is 10,
  // offer 2 costs 60, offer 3 costs 100 and offer 1 costs 15, which truncates from 15.0.
  if (isVip()) {
    const int q = s->vip->getFuncMax(9) / 10;
    m_price2 = 6 * q;
    m_price3 = 10 * q;
    m_price1 = static_cast<int>(q * 1.5);
    setText(getLabel("discountlb3"), std::to_string(m_price1));
  }
  TKPeddlersManager* peddler = TKPeddlersManager::shared();
  CCDictElement* element = nullptr;
  // Checked after the prices are set, so the prices stay valid for priceOf() even when no offer
  // labels can be filled.
  if (m_dayOffers == nullptr) return;
  CCDICT_FOREACH(m_dayOffers, element) {
    const std::string key = element->getStrKey();
    auto* value = dynamic_cast<CCString*>(element->getObject());
    const int base = value != nullptr ? value->intValue() : 0;
    const std::string baseText = std::to_string(base);
    // Percent change of a special price over the base. A base of 100 with a special of 60 gives
    // "-40%", and a base of 0 gives "0%".
    auto percent = [base](int special) {
      return std::to_string(base != 0 ? special * 100 / base - 100 : 0) + "%";
    };
    // Each dictionary key is matched to the buy-time slot it was given in initialize(). Offer 1
    // shows only its base price, while offers 2 and 3 also show their special price and its
    // percent.
    if (key == peddler->getBuyTime1()) {
      setText(getLabel("dayLabel1"), withArg("peddlersBuyTimesbuyCellText", key));
      setText(getLabel("diamondLabel1"), baseText);
    } else if (key == peddler->getBuyTime2()) {
      setText(getLabel("dayLabel2"), withArg("peddlersBuyTimesbuyCellText", key));
      setText(getLabel("diamondLabel2"), baseText);
      setText(getLabel("discountlb1"), std::to_string(m_price2));
      setText(getLabel("perlb1"), percent(m_price2));
    } else if (key == peddler->getBuyTime3()) {
      setText(getLabel("dayLabel3"), withArg("peddlersBuyTimesbuyCellText", key));
      setText(getLabel("diamondLabel3"), baseText);
      setText(getLabel("discountlb2"), std::to_string(m_price3));
      setText(getLabel("perlb2"), percent(m_price3));
    }
  }
}

// Order matters. initData() must set m_saleLeft before loadFont() and saleRuns() read it.
void PeddlersBuyTimesUI::onActive() {
  // A record adopted after the layout was loaded brings its offers now.
  if (m_dayOffers == nullptr) initialize();
  initData();
  loadFont();
  auto visible = [this](const char* name, bool on) {
    if (CCNode* node = getLayer(name)) node->setVisible(on);
  };
  // Starts from the non-VIP layout with discount and percentage shown. A sale that is not running
  // hides the discount, and VIP then overrides both with the VIP layer and its price.
  visible("discountLayer", true);
  visible("percentageLayer", true);
  visible("vipLayer", false);
  if (CCLabelTTF* vipPrice = getLabel("discountlb3")) vipPrice->setVisible(false);
  if (!saleRuns()) visible("discountLayer", false);
  if (isVip()) {
    visible("discountLayer", true);
    visible("vipLayer", true);
    if (CCLabelTTF* vipPrice = getLabel("discountlb3")) vipPrice->setVisible(true);
    visible("percentageLayer", false);
  }
  PeddlersBeginUI::placePeddler(getLayer("donkeyLayer"));
}

// The special price is used during a sale with at least one second left, unless it equals 1.
// Otherwise VIP players pay the special price and others pay the base.
int PeddlersBuyTimesUI::priceOf(int offer, int base) {
  const int special = getSpecialPrice(offer);
  TKGameSession* s = session();
  const bool sale = s != nullptr && s->openparams.find("expressActivity") != std::string::npos &&
                    m_saleLeft >= 1 && special != 1;
  if (sale) return special;
  return isVip() ? special : base;
}

// The dialog closes before buying. Offers other than 1 and 2 map to buy time 3.
void PeddlersBuyTimesUI::gotoBuyTime(int offer) {
  close();
  TKPeddlersManager* peddler = TKPeddlersManager::shared();
  const std::string key = offer == 1   ? peddler->getBuyTime1()
                          : offer == 2 ? peddler->getBuyTime2()
                                       : peddler->getBuyTime3();
  // An offer whose key is empty or missing from the offers buys nothing.
  if (m_dayOffers == nullptr || key.empty()) return;
  const int base = m_dayOffers->valueForKey(key)->intValue();
  const int price = priceOf(offer, base);
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  // Payment needs an active player with enough points for the price. Otherwise the recharge popup
  // opens on its cash page.
  if (me != nullptr && me->playerPointIsEnough(price)) {
    me->updateCashAndCoin(price, 0);
    peddler->gotoBuyTime(key, offer, price);
  } else {
    TKPopupManager::shared()->showPopup(TKRechargeLayer::shared()->setShowCash(), true, nullptr,
                                        nullptr, true);
  }
}

void PeddlersBuyTimesUI::onClosedClick(CCObject*, unsigned int) { close(); }
void PeddlersBuyTimesUI::onOneClick(CCObject*, unsigned int) { gotoBuyTime(1); }
void PeddlersBuyTimesUI::onTwoClick(CCObject*, unsigned int) { gotoBuyTime(2); }
void PeddlersBuyTimesUI::onThreeClick(CCObject*, unsigned int) { gotoBuyTime(3); }

}  // namespace TillKeep
