#pragma once
// Test double of the thank-you letter book as the friend mailbox opens it:
// counts the openings and gives no popup.

#include "View/Dlg/ThanksLetter/TKThanksLetterLayer.h"

namespace gamekit {
int thanksLetterBookOpenings();
void resetThanksLetterBook();
}  // namespace gamekit
