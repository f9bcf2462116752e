#pragma once

namespace quimbly::live {

/// In the order of the strip.
enum class Tool { Icons = 1, Text, Music, Draw, Photo, Games, Symbols, Piano };

}  // namespace quimbly::live
