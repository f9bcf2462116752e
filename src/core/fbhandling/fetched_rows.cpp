#include "core/fbhandling/fetched_rows.h"

#include <fmt/core.h>

#include <charconv>

#include "core/records/record_json.h"
#include "engine/util/json.h"
#include "engine/util/json_rows.h"

namespace quimbly {
namespace {

constexpr std::string_view kKept = "fetched";
/// Not ".json", which names the lists.
constexpr std::string_view kKeptType = ".reply";
constexpr int kLargestNumber = 999'999;

std::optional<int64_t> numberIn(std::string_view text) {
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 0) return std::nullopt;
    return number;
}

}  // namespace

void readFetchedRows(std::string_view reply, const std::function<void(FetchedRow)>& each) {
    std::string veskmail = "[";
    const JsonRows rows{
        .rowsKey = "result",
        .itemsKey = "veskmail",
        .item =
            [&](const Json& step) {
                if (veskmail.size() > 1) veskmail += ',';
                veskmail += writeJson(toJson(fromJson<MailEvent>(step)));
            },
        .row =
            [&](Json row) {
                row.erase("veskmail");
                each({fromJson<RecentVesk>(row), std::exchange(veskmail, "[") + "]"});
            },
    };
    readJsonRows(reply, rows);
}

std::vector<KeptFetch> KeptFetch::of(const Files& files, const std::string& userId) {
    const std::string start = userId + std::string(kKept);
    std::vector<KeptFetch> kept;
    for (const std::string& name : files.list(Folder::Documents)) {
        if (!name.starts_with(start) || !name.ends_with(kKeptType)) continue;
        std::string_view stamp(name);
        stamp.remove_prefix(start.size());
        stamp.remove_suffix(kKeptType.size());
        const size_t separator = stamp.find('_');
        if (separator == std::string_view::npos) continue;
        const auto at = numberIn(stamp.substr(0, separator)), draw = numberIn(stamp.substr(separator + 1));
        if (!at || !draw || *draw > kLargestNumber) continue;
        kept.push_back({{Folder::Documents, name}, *at, static_cast<int>(*draw)});
    }
    std::ranges::sort(kept, {}, [](const KeptFetch& fetch) { return std::pair(fetch.at, fetch.draw); });
    return kept;
}

KeptFetch KeptFetch::make(const std::string& userId, UnixTime at, int draw) {
    return {{Folder::Documents, fmt::format("{}{}{}_{}{}", userId, kKept, at, draw, kKeptType)}, at, draw};
}

std::string KeptFetch::veskmailName(const std::string& senderId, size_t index) const {
    return fmt::format("{}{}{}.json", senderId, at, (static_cast<size_t>(draw) + index) % kLargestNumber + 1);
}

}  // namespace quimbly
