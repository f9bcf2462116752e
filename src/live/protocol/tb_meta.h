#pragma once

// A music snippet as one element: its id and two addresses, and all else as tagged values in `lastmove`.

#include "core/records/favourites.h"
#include "live/protocol/element.h"

namespace quimbly::live {

/// Commas in the tagged values are lost.
Element encodeStr(const TbFavEntry& snippet);
/// A value that is missing reads as empty, the duration as 0 and the source as 1.
TbFavEntry decodeStr(const Element& element);

}  // namespace quimbly::live
