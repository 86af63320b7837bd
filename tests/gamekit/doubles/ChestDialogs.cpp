/*
 * Replaces the chest dialog's shared instance and show with a double. Each show is appended to a
 * list together with the dialog's paid and dog values. Its completion callback is retained until
 * finishChestDialog runs it or resetChestDialogs drops it.
 */
#include "gamekit/doubles/ChestDialogs.h"

#include <vector>

#include "gamekit/doubles/DialogOver.h"

namespace {
std::vector<gamekit::ChestDialogShow> g_shows;
engine2d::CCCallFuncO* g_done = nullptr;
}  // namespace

using gamekit::dialogOver;

namespace gamekit {
const std::vector<ChestDialogShow>& chestDialogShows() { return g_shows; }
void finishChestDialog(engine2d::CCObject* result) {
  engine2d::CCCallFuncO* done = g_done;
  // Cleared before running, so a callback that shows the dialog again keeps its new callback
  // instead of having it released here.
  g_done = nullptr;
  if (done == nullptr) return;
  done->setObject(result);
  done->execute();
  // Drops the reference taken in show().
  done->release();
}
void resetChestDialogs() {
  g_shows.clear();
  CC_SAFE_RELEASE_NULL(g_done);
  TillKeep::CashChestUI::shared()->setPaid(false);
  TillKeep::CashChestUI::shared()->setDogFound(0);
}
}  // namespace gamekit

namespace TillKeep {

CashChestUI* CashChestUI::shared() {
  static CashChestUI* s_dialog = dialogOver<CashChestUI>("CashChestUI", 2425);
  return s_dialog;
}
void CashChestUI::setPaid(bool value) { paid = value; }
void CashChestUI::setDogFound(int found) { dogFound = found; }
void CashChestUI::show(TKIsoEntity* chest, engine2d::CCCallFuncO* done) {
  g_shows.push_back({chest, paid, dogFound});
  dogFound = 0;  // the dog is drawn once
  // Retaining before releasing keeps the callback alive when the same one is passed twice.
  CC_SAFE_RETAIN(done);
  CC_SAFE_RELEASE(g_done);
  g_done = done;
}

TKChestNotFindLayer* TKChestNotFindLayer::shared() {
  static TKChestNotFindLayer* s_notice =
      dialogOver<TKChestNotFindLayer>("TKChestNotFindLayer", 2456);
  return s_notice;
}

}  // namespace TillKeep
