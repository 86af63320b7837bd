// The limited-time sale's readers of the game server's answers: the offer
// ("endtime", "id", "cost", "remain", "timerefresh") read into the dialog
// and drawn, and the purchase's answer (the cash, the animal, the stock
// left). Any reply text, turned into dictionaries by the reply converter,
// is read as the game reads it: the refresh never comes faster than a
// second, and a missing or odd entry is empty text.

#include <cstddef>
#include <cstdint>

#include "Controller/TKGameObjectManager.h"
#include "FuzzScene.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Limit/TKLimitDlg.h"
#include "engine2d.h"

using engine2d::CCDictionary;
using TillKeep::TKLimitDlg;

namespace {

void read(CCDictionary* data) {
  TKLimitDlg* dialog = TKLimitDlg::shared();
  CCDictionary* result = CCDictionary::create();
  result->setObject(data, "data");
  TillKeep::TKNetResult* reply = TillKeep::TKNetResult::create(0, result);
  dialog->sucCallBack(reply);
  if (dialog->refreshSeconds() < 1) __builtin_trap();
  (void)TKLimitDlg::timeLeftText(dialog->getEndTime().empty() ? 0 : 1);
  TKLimitDlg::applyPurchase(reply);
  dialog->sucBuyCallBack(reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  int answer = fuzzkit::readReply(data, size, read);
  TKLimitDlg::shared()->purgePopup();
  TillKeep::TKGameObjectManager::shared()->reset();
  return answer;
}
