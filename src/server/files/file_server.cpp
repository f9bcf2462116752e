#include "server/files/file_server.h"

#include "server/base/secrets.h"
#include "server/base/text.h"
#include "server/cloud/cloud_api.h"
#include "server/cloud/photo.h"

namespace quimbly::server {
namespace {

const std::string kFolder = "files/";
/// Long enough for a phone to give its upload its name, however slow its connection.
constexpr auto kUploadLifetime = std::chrono::hours(1);
/// How many uploads of one user wait for their name at most; the oldest go first.
constexpr int64_t kWaitingUploads = 3;

/// Uploads that nobody named in time go, whoever's they are.
void dropExpired(Database& db, Time now) {
    Query(db, "DELETE FROM profile_photos WHERE expires <= ?", unixSeconds(now)).run();
}

Response upload(UserRequest& request) {
    if (request.call.body().empty()) refuse(CloudError::FileNotSaved, "The file is empty.");
    const Time now = request.call.arrival();
    dropExpired(request.db, now);
    Query(
        request.db,
        "DELETE FROM profile_photos WHERE owner = ? AND expires IS NOT NULL AND rowid NOT IN ("
        "SELECT rowid FROM profile_photos WHERE owner = ? AND expires IS NOT NULL ORDER BY rowid DESC LIMIT ?)",
        request.caller.id, request.caller.id, kWaitingUploads - 1)
        .run();
    const std::string name = randomHex(request.context.runtime, 32) + ".jpg";
    Query(request.db, "INSERT INTO profile_photos VALUES (?, ?, ?, ?)", name, request.caller.id,
          Blob{request.call.body()}, unixSeconds(now + kUploadLifetime))
        .run();
    return jsonResponse({{"result", {{"file", kFolder + name}}}}, 201);
}

std::string nameIn(const std::string& path) {
    return path.starts_with(kFolder) ? path.substr(kFolder.size()) : path;
}

Response renameUpload(UserRequest& request) {
    const Json& parameters = request.body();
    const std::string ownName = request.caller.id + ".jpg";
    if (nameIn(textOf(parameters, "newpath")) != ownName)
        refuse(CloudError::FunctionFailed, "That is not your name.");
    dropExpired(request.db, request.call.arrival());
    Query move(request.db,
               "UPDATE OR REPLACE profile_photos SET name = ?, expires = NULL WHERE name = ? AND owner = ?",
               ownName, nameIn(textOf(parameters, "filepath")), request.caller.id);
    if (move.run() == 0) refuse(CloudError::FunctionFailed, "That is not your upload.");
    return jsonResponse({{"result", {{"file", kFolder + ownName}}}});
}

}  // namespace

void addFileServer(Context& context) {
    // Its users are the cloud database's, but the key is its own.
    const CloudApi users(context);
    const Guard guard{
        .keys =
            [&key = context.keys.mcApiKey](const Exchange& call) {
                if (!sameSecret(call.header("x-api-key"), key))
                    throw Refusal{errorResponse(403, "unauthorized")};
            },
        .user = users.userCheck(),
        .refusal = cloudRefusal,
    };
    context.router.add("POST", "/upload/:name", users.asUser(upload), kLargestPhoto, guard);
    context.router.add("POST", "/functions/rename", users.asUser(renameUpload), Router::kSmallBody, guard);
    context.router.add("GET", "/files/:name", [&context](const Call& call) {
        const int64_t now = unixSeconds(call->arrival());
        context.store.answer(call, [&store = context.store, name = std::string(call->path("name")),
                                    now](Database& db) {
            return photoResponse(store, db, PhotoTable::Profile, name,
                                 Query(db,
                                       "SELECT rowid, length(bytes) FROM profile_photos WHERE name = ? AND "
                                       "(expires IS NULL OR expires > ?)",
                                       name, now));
        });
    });
}

}  // namespace quimbly::server
