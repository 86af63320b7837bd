#pragma once
// Test doubles of the dialogs the service buildings open: every call is
// recorded as "Class::member(arg)"; no dialog gives a popup to show.

#include <string>
#include <vector>

#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayer.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "View/Dlg/Lottery/LoginEveLayer2.h"

namespace gamekit {
const std::vector<std::string>& serviceDialogCalls();
void resetServiceDialogs();
}  // namespace gamekit
