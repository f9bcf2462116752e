#pragma once

#include "core/context.h"

namespace quimbly::social {

/// Offers to open a favourite's full song on the web or in its music service's app.
void askForFullSong(Context& app, const TbFavEntry& favourite);

}  // namespace quimbly::social
