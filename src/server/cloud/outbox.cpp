#include "server/cloud/outbox.h"

#include <ctime>
#include <sstream>

#include <fmt/chrono.h>

#include "server/base/disk.h"
#include "server/base/text.h"

namespace quimbly::server {
namespace {

/// Long enough for a mail to be taken from here and delivered before its link stops working.
constexpr std::chrono::hours kMargin(1);
constexpr std::string_view kDateFormat = "%Y%m%d-%H%M%S";
constexpr size_t kDateLength = 15;

/// When the mail of that name was written, if it is one of ours.
std::optional<int64_t> writtenAt(const std::string& name) {
    if (name.size() <= kDateLength || !name.ends_with(".eml")) return std::nullopt;
    std::tm date{};
    std::istringstream text(name.substr(0, kDateLength));
    text >> std::get_time(&date, kDateFormat.data());
    if (text.fail()) return std::nullopt;
    return timegm(&date);
}

}  // namespace

Outbox::Outbox(std::filesystem::path folder, std::chrono::seconds linkLifetime)
    : folder_(std::move(folder)), kept_(linkLifetime + kMargin) {}

void Outbox::post(Time now, std::string_view random, std::string_view mail) const {
    makePrivateFolder(folder_);
    const std::tm date = fmt::gmtime(unixSeconds(now));
    writePrivateFile(folder_ / fmt::format("{:%Y%m%d-%H%M%S}-{}.eml", date, random), mail);
}

void Outbox::sweep(Time now) const {
    std::error_code absent;
    const int64_t due = unixSeconds(now - kept_);
    for (const auto& entry : std::filesystem::directory_iterator(folder_, absent)) {
        const std::string name = entry.path().filename().string();
        // Nothing writes a mail while this runs, so a draft is what a write that failed or was cut off left.
        const auto written = writtenAt(name);
        if (name.starts_with('.') || (written && *written <= due))
            std::filesystem::remove(entry.path(), absent);
    }
}

}  // namespace quimbly::server
