#include <algorithm>
#include <cctype>

#include "server/base/secrets.h"
#include "server/cloud/cloud_api.h"
#include "server/cloud/features.h"
#include "server/cloud/photo.h"

namespace quimbly::server {
namespace {

constexpr size_t kLongestName = 128;

bool isFileName(std::string_view name) {
    return !name.empty() && name.size() <= kLongestName &&
           std::ranges::all_of(name, [](unsigned char letter) {
               return std::isalnum(letter) || letter == '.' || letter == '_' || letter == '-';
           });
}

Response upload(UserRequest& request) {
    const std::string given(request.call.path("name"));
    if (!isFileName(given)) refuse(CloudError::BadFileName, "Filename contains invalid characters.");
    if (request.call.body().empty()) refuse(CloudError::EmptyFile, "Invalid file upload.");

    const std::string name = randomHex(request.context.runtime, 32) + "_" + given;
    Query(request.db, "INSERT INTO vesk_photos VALUES (?, ?)", name, Blob{request.call.body()}).run();
    return jsonResponse({{"name", name}, {"url", request.context.publicUrl + kCloudPath + "/files/" + name}},
                        201);
}

/// Called by the photo's receiver, whose right to it is knowing its name.
Json deletepic(UserRequest& request, const Json& parameters) {
    Query(request.db, "DELETE FROM vesk_photos WHERE name = ?", textOf(parameters, "filename")).run();
    return "OK";
}

}  // namespace

void addVeskPhotos(CloudApi& api) {
    api.signedIn("POST", "/files/:name", upload, kLargestPhoto);
    api.function("deletepic", deletepic);
    api.context().router.add(
        "GET", kCloudPath + "/files/:name", [&store = api.context().store](const Call& call) {
            store.answer(call, [name = std::string(call->path("name"))](Database& db) {
                return photoResponse(Query(db, "SELECT bytes FROM vesk_photos WHERE name = ?", name));
            });
        });
}

}  // namespace quimbly::server
