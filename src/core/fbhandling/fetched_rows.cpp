/*
 * Reads the rows of a server reply, names the file for each row's veskmail, and keeps a list of
 * the row ids that are filed. That list is one documents file per user: add and forget both read
 * it, change the ids and write it back whole. Replies kept as files are found by their names,
 * which also hold their time and draw.
 */
#include "core/fbhandling/fetched_rows.h"

#include <fmt/core.h>

#include <charconv>
#include <unordered_set>

#include "core/records/record_json.h"
#include "engine/util/json.h"
#include "engine/util/json_rows.h"

namespace quimbly {
namespace {

constexpr std::string_view kKept = "fetched";
constexpr std::string_view kFiled = "filedRows.json";
/// An id longer than a server gives goes into no file name.
constexpr size_t kLongestId = 64;
/// Not ".json", which names the lists.
constexpr std::string_view kKeptType = ".reply";
constexpr int kLargestNumber = 999'999;
/// What one reply is read for: five times what a server keeps waiting for a receiver. A reply of more comes
/// from no honest server, and its rows past these are not filed, so not named, and so come again.
constexpr size_t kMostRowsRead = 5000;

// Takes the text only if it is a number from end to end: "12a", "-5", an empty text and a number
// too large for 64 bits give nothing.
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
                // The opening bracket is one character, so a longer text already holds a step and
                // needs the comma.
                if (veskmail.size() > 1) veskmail += ',';
                veskmail += writeJson(toJson(fromJson<MailEvent>(step)));
            },
        .row =
            [&](Json row) {
                row.erase("veskmail");
                // Hands over the steps gathered so far and starts anew for the next row: steps a
                // and b give "[a,b]", a row without steps gives "[]".
                each({fromJson<RecentVesk>(row), std::exchange(veskmail, "[") + "]",
                      textOr(member(row, "objectId")), textOr(member(row, "createdAt"))});
            },
        .mostRows = kMostRowsRead,
    };
    readJsonRows(reply, rows);
}

std::vector<KeptFetch> KeptFetch::of(const Files& files, const std::string& userId) {
    const std::string start = userId + std::string(kKept);
    std::vector<KeptFetch> kept;
    for (const std::string& name : files.list(Folder::Documents)) {
        if (!name.starts_with(start) || !name.ends_with(kKeptType)) continue;
        // For user u7, the name u7fetched1700000000_42.reply leaves 1700000000_42, so the time is
        // 1700000000 and the draw 42. Names of another shape are skipped.
        std::string_view stamp(name);
        stamp.remove_prefix(start.size());
        stamp.remove_suffix(kKeptType.size());
        const size_t separator = stamp.find('_');
        if (separator == std::string_view::npos) continue;
        const auto at = numberIn(stamp.substr(0, separator)), draw = numberIn(stamp.substr(separator + 1));
        if (!at || !draw || *draw > kLargestNumber) continue;
        kept.push_back({{Folder::Documents, name}, *at, static_cast<int>(*draw)});
    }
    // Compared as numbers, since by name a draw of 10 would come before 9.
    std::ranges::sort(kept, {}, [](const KeptFetch& fetch) { return std::pair(fetch.at, fetch.draw); });
    return kept;
}

std::string veskmailFileOf(const FetchedRow& fetched, UnixTime now, int64_t draw) {
    const std::string& id = fetched.objectId;
    if (id.size() <= kLongestId && isPlainName(id)) {
        return fmt::format("{}{}{}.json", fetched.row.fromObjId, fetched.row.time, id);
    }
    // The remainder keeps the number between 1 and 999999 for a draw of zero or more: 999999 gives
    // 1, and 1000000 gives 2.
    return fmt::format("{}{}{}.json", fetched.row.fromObjId, now, draw % kLargestNumber + 1);
}

FiledRows::FiledRows(Files& files, const std::string& userId)
    : files_(files), file_(Folder::Documents, userId + std::string(kFiled)) {}

std::vector<std::string> FiledRows::names() const {
    std::vector<std::string> ids;
    // A file that cannot be read counts as empty text.
    const Json stored = parseJson(files_.read(file_).value_or(""));
    for (const Json& row : elements(stored)) {
        if (std::string id = textOr(member(row, "objectId")); !id.empty()) ids.push_back(std::move(id));
    }
    return ids;
}

bool FiledRows::add(const std::vector<std::string>& ids) {
    std::vector<std::string> all = names();
    // Sets, for filings of thousands of rows.
    std::unordered_set<std::string> known(all.begin(), all.end());
    for (const std::string& id : ids) {
        // The insert tells whether the id is new, which also drops repeats within ids. The vector
        // keeps the order of filing, which the set would lose.
        if (!id.empty() && known.insert(id).second) all.push_back(id);
    }
    return store(all);
}

void FiledRows::forget(const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    std::vector<std::string> all = names();
    const std::unordered_set<std::string> heard(ids.begin(), ids.end());
    std::erase_if(all, [&](const std::string& id) { return heard.contains(id); });
    // Left as it is, the rows are named again, which does nothing.
    store(all);
}

// Replaces the whole list, so callers pass the old ids along with the new.
bool FiledRows::store(const std::vector<std::string>& ids) {
    Json rows = Json::array();
    for (const std::string& id : ids) rows.push_back({{"objectId", id}});
    return files_.write(file_, writeJson(rows));
}

}  // namespace quimbly
