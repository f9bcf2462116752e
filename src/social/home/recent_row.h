#pragma once

#include "core/context.h"

namespace quimbly::social {

/// One row of the home screen: picture, name, age, and a marker for what is waiting.
void drawRecentRow(Context& app, const Group& view, const RecentEntry& entry);

}  // namespace quimbly::social
