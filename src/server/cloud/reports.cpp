#include "server/cloud/cloud_api.h"
#include "server/cloud/features.h"

namespace quimbly::server {
namespace {

constexpr const char* kFields[] = {"fromEmail", "fromFirst",   "fromFull",  "aboutUsername",
                                   "aboutFull", "reasonShort", "reasonLong"};

Response createReport(UserRequest& request) {
    const Json sent = request.body();
    const Json created = request.newRow();
    Json row = created;
    row["fromUserId"] = request.caller.id;
    for (const char* field : kFields) row[field] = textOf(sent, field);
    Query(request.db, "INSERT INTO reports VALUES (?, ?)", textOf(row, "objectId"), row.dump()).run();
    return jsonResponse(created, 201);
}

}  // namespace

void addReports(CloudApi& api) {
    api.signedIn("POST", "/classes/UserReport", createReport);
}

}  // namespace quimbly::server
