#pragma once
// When the touch report now being handed to the receivers happened. Under a
// slow frame the platform reads several reports at once; a receiver that
// times a gesture (a flick's speed) asks here instead of reading the clock
// while it handles them.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Milliseconds of the engine clock (`CCTime`) at which the report being
/// handled happened: the platform's input time when it gave one, else the
/// moment the view took the report. 0 outside a report.
double touchReportTimeMs();
/// Set by the view around each report (and by tests that hand touches to a
/// receiver themselves); 0 ends the report.
void setTouchReportTimeMs(double ms);
/// The platform's time of the next report, when it knows it (used once).
void setNextTouchReportTimeMs(double ms);

NS_CC_END
