#pragma once

#include "live/vesk.h"

namespace quimbly::live {

/// Shows a finger that swipes over the play area, offers a tip, and then calls `done`.
void demoVesk(Vesk& vesk, Callback done);

}  // namespace quimbly::live
