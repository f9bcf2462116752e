#pragma once

#include "core/records/recents.h"

namespace quimbly {

/// The welcome drawing as a recording: a finger traces each stroke, and the line stays behind.
std::vector<MailEvent> welcomeVeskmail();

}  // namespace quimbly
