#pragma once

#include "storm/actor.h"

namespace quimbly::sim {

/// Something that people use the app for, or else a spell of whims.
Errand anyErrand(Actor& actor);

/// What somebody does who has accepted a call.
Errand takePart(Actor& actor);

}  // namespace quimbly::sim
