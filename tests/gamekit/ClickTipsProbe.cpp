/*
 * Replaces the tap menu with a recorder that notes shown entities, refreshed item ids and close
 * requests in file-level globals; the accessors return copies of them.
 */
#include "gamekit/ClickTipsProbe.h"

namespace {

std::vector<gamekit::ClickTipsCall> g_shown;
std::vector<int> g_refreshed;
int g_closed = 0;

class RecordingClickTips : public TillKeep::ClickTips {
 public:
  void show(TillKeep::TKIsoEntity* entity, int itemId) override {
    g_shown.push_back({entity, itemId});
  }
  void showRotate(TillKeep::TKIsoEntity* entity, engine2d::CCArray*) override {
    // -1 marks a rotate request and -2 a monkey tip, since neither call carries an item id.
    g_shown.push_back({entity, -1});
  }
  void showMonkeyTip(TillKeep::TKIsoEntity* entity) override { g_shown.push_back({entity, -2}); }
  void refreshClickTipBtn(int itemId) override { g_refreshed.push_back(itemId); }
  void close() override {
    ++g_closed;
    // The base close still runs after the count, so its own behaviour is kept.
    TillKeep::ClickTips::close();
  }
};

}  // namespace

namespace gamekit {
std::vector<ClickTipsCall> clickTipsShown() { return g_shown; }
std::vector<int> clickTipsRefreshed() { return g_refreshed; }
int clickTipsClosed() { return g_closed; }
void resetClickTips() {
  g_shown.clear();
  g_closed = 0;
  g_refreshed.clear();
  // A new recorder is installed only when the current instance is not already one, so repeated
  // resets keep the same recorder.
  if (dynamic_cast<RecordingClickTips*>(TillKeep::ClickTips::peek()) == nullptr) {
    auto* recorder = new RecordingClickTips();
    TillKeep::ClickTips::useInstance(recorder);
    recorder->release();
  }
}
void useRealClickTips() { TillKeep::ClickTips::useInstance(nullptr); }
}  // namespace gamekit
