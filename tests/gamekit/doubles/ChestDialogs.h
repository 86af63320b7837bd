#pragma once
// Test double of the herding-dog dialog: a popup over the test layout
// "ui_test_dialog.ccbi".

#include "View/Dlg/HerdingDog/TKHerdingDogLayer.h"
