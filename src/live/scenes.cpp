#include "live/scenes.h"

namespace quimbly::live {

void addScenes(Context&) {}

}  // namespace quimbly::live
