#pragma once

#include <nlohmann/json_fwd.hpp>

namespace quimbly {

using Json = nlohmann::json;

}  // namespace quimbly
