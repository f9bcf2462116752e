/*
 * Takes in uploaded photos, serves them by name and deletes them. A photo lives while its expiry
 * lies ahead or a waiting row holds it, and both the clean-up and the download go by that rule. An
 * upload is checked for room twice, by its announced length in `admitUpload` and by its real size
 * in `upload`, with expired photos cleared before each check.
 */
#include <algorithm>
#include <cctype>

#include "server/base/secrets.h"
#include "server/base/text.h"
#include "server/cloud/cloud_api.h"
#include "server/cloud/features.h"
#include "server/cloud/photo.h"

namespace quimbly::server {
namespace {

constexpr size_t kLongestName = 128;

bool isFileName(std::string_view name) {
    // The name ends up unescaped in the photo's address, so only letters, digits, dots,
    // underscores and hyphens will do: `my pic.jpg` is refused for its space. Letters are taken as
    // unsigned because `std::isalnum` is undefined for negative values.
    return !name.empty() && name.size() <= kLongestName &&
           std::ranges::all_of(name, [](unsigned char letter) {
               return std::isalnum(letter) || letter == '.' || letter == '_' || letter == '-';
           });
}

/// Photos that no waiting row needs any longer go, whoever's they are.
void dropExpired(Database& db, int64_t now) {
    Query(db, "DELETE FROM vesk_photos WHERE expires <= ? AND waiting_row IS NULL", now).run();
}

void requireRoom(Database& db, const std::string& owner, size_t bytes) {
    // The sum over no rows is null, which `coalesce` makes zero for an owner without photos.
    Query stored(db, "SELECT count(*), coalesce(sum(size), 0) FROM vesk_photos WHERE owner = ?", owner);
    stored.next();
    // The new photo needs a place of its own, so a full count refuses it, while bytes that exactly
    // reach the limit still fit.
    if (stored.number(0) >= kPhotosPerUser ||
        stored.number(1) + static_cast<int64_t>(bytes) > kPhotoBytesPerUser) {
        refuse(CloudError::FileNotSaved, "You have stored too many photos.");
    }
}

/// Refuses an upload before it is read when the length in its header already leaves no room.
void admitUpload(Database& db, const Exchange& call, const std::string& caller) {
    // A missing or unreadable length counts as zero, and so does a negative one, which would
    // otherwise become a huge size in the cast. The true size is checked in `upload`.
    const auto length = parseNumber(call.header("content-length"));
    dropExpired(db, unixSeconds(call.arrival()));
    requireRoom(db, caller, static_cast<size_t>(std::max<int64_t>(length.value_or(0), 0)));
}

Response upload(UserRequest& request) {
    const std::string given(request.call.path("name"));
    if (!isFileName(given)) refuse(CloudError::BadFileName, "Filename contains invalid characters.");
    const std::string& bytes = request.call.body();
    if (bytes.empty()) refuse(CloudError::FileNotSaved, "Invalid file upload.");

    const int64_t now = unixSeconds(request.call.arrival());
    // Before the check for room, so that expired photos do not count against their owner.
    dropExpired(request.db, now);
    requireRoom(request.db, request.caller.id, bytes.size());
    // The random part keeps two uploads of the same file name apart and makes the stored name
    // impractical to guess.
    const std::string name = randomHex(request.context.runtime, 32) + "_" + given;
    Query(request.db, "INSERT INTO vesk_photos VALUES (?, ?, ?, ?, ?, NULL)", name, Blob{bytes},
          request.caller.id, static_cast<int64_t>(bytes.size()),
          now + std::chrono::seconds(kUnnamedPhotoLifetime).count())
        .run();
    return jsonResponse({{"name", name}, {"url", request.context.publicUrl + kCloudPath + "/files/" + name}},
                        201);
}

/// Called by the photo's receiver, whose right to it is knowing its name.
Json deletepic(UserRequest& request, const Json& parameters) {
    // A name that matches nothing deletes nothing and still gets `OK`, so the call can be
    // repeated.
    Query(request.db, "DELETE FROM vesk_photos WHERE name = ?", textOf(parameters, "filename")).run();
    return "OK";
}

}  // namespace

void addVeskPhotos(CloudApi& api) {
    api.signedIn("POST", "/files/:name", upload, kLargestPhoto, admitUpload);
    api.function("deletepic", deletepic);
    api.context().router.add(
        "GET", kCloudPath + "/files/:name", [&store = api.context().store](const Call& call) {
            // The query compares this time with the opposite of the test in `dropExpired`, so an
            // expired photo that no row holds is not served even while it is still stored.
            const int64_t now = unixSeconds(call->arrival());
            store.answer(call, [&store, name = std::string(call->path("name")), now](Database& db) {
                return photoResponse(store, db, PhotoTable::Vesk, name,
                                     Query(db,
                                           "SELECT rowid, length(bytes) FROM vesk_photos WHERE name = ? AND "
                                           "(expires > ? OR waiting_row IS NOT NULL)",
                                           name, now));
            });
        });
}

}  // namespace quimbly::server
