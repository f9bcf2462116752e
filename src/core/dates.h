#pragma once

#include <string>

#include "core/texts/phrase.h"
#include "engine/util/time.h"

namespace quimbly {

std::string localDateAndTime(UnixTime time);
std::string localYear(UnixTime time);

/// The age of something from `then`, in seconds, minutes, hours or days; after a week, its date.
std::string relativeTime(UnixTime then, UnixTime now, Language language);

}  // namespace quimbly
