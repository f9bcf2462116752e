#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "server/base/exchange.h"

namespace quimbly::server {

/// The folder of mails to be sent, a file each, named by when it was written. A mail goes once the link in it
/// can no longer work, with a margin for whoever takes the mails from here; so does the draft of one whose
/// writing was cut off. Used on the disk worker alone.
class Outbox {
public:
    /// `linkLifetime` is how long the link in a mail works.
    Outbox(std::filesystem::path folder, std::chrono::seconds linkLifetime);

    void post(Time now, std::string_view random, std::string_view mail) const;
    /// Takes out the mails that have had their time, and every draft.
    void sweep(Time now) const;

private:
    std::filesystem::path folder_;
    std::chrono::seconds kept_;
};

}  // namespace quimbly::server
