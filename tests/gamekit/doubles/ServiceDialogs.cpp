/*
 * Keeps the service dialogs' record in one file-level CallLog; serviceDialogCalls hands it out by
 * reference and resetServiceDialogs empties it.
 */
#include "gamekit/doubles/DialogOver.h"
#include "gamekit/doubles/ServiceDialogs.h"

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
}  // namespace

namespace gamekit {
const std::vector<std::string>& serviceDialogCalls() { return g_calls.calls(); }
void resetServiceDialogs() {
  g_calls.clear();
}
}  // namespace gamekit
