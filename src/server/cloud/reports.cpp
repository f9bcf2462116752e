#include "server/base/text.h"
#include "server/cloud/cloud_api.h"
#include "server/cloud/features.h"

namespace quimbly::server {
namespace {

constexpr const char* kFields[] = {"fromEmail", "fromFirst",   "fromFull",  "aboutUsername",
                                   "aboutFull", "reasonShort", "reasonLong"};

/// A typed complaint is a few hundred bytes; the form takes 300 for the reason and 35 for each name.
constexpr size_t kLongestTexts = 4 << 10;
/// Allows for what JSON makes of the texts: a character may take six bytes as `\u0001`.
constexpr size_t kLargestBody = 8 * kLongestTexts;
constexpr int64_t kReportsPerDay = 10;
constexpr auto kDay = std::chrono::hours(24);

void requireRoom(Database& db, const std::string& reporter, int64_t now) {
    Query filed(db, "SELECT count(*) FROM reports WHERE reporter = ? AND filed > ?", reporter,
                now - std::chrono::seconds(kDay).count());
    filed.next();
    if (filed.number(0) >= kReportsPerDay) {
        refuse(CloudError::TooManyRequests, "You have filed too many reports today.");
    }
}

Response createReport(UserRequest& request) {
    const Json& sent = request.body();
    const Json created = request.newRow();
    Json row = created;
    row["fromUserId"] = request.caller.id;
    size_t length = 0;
    for (const char* field : kFields) {
        row[field] = textOf(sent, field);
        length += row[field].get_ref<const std::string&>().size();
    }
    if (length > kLongestTexts) refuse(CloudError::Forbidden, "The report is too long.");
    const int64_t now = unixSeconds(request.call.arrival());
    requireRoom(request.db, request.caller.id, now);
    Query(request.db, "INSERT INTO reports VALUES (?, ?, ?, ?)", textOf(row, "objectId"), row.dump(),
          request.caller.id, now)
        .run();
    return jsonResponse(created, 201);
}

}  // namespace

void addReports(CloudApi& api) {
    api.signedIn("POST", "/classes/UserReport", createReport, kLargestBody);
}

}  // namespace quimbly::server
