#pragma once

#include <chrono>

#include "server/base/store.h"

namespace quimbly::server {

/// Phones send photos of a few kilobytes.
constexpr size_t kLargestPhoto = 4 << 20;

/// What one user's photos take at once. A veskmail to ten people with ten photos in it takes a hundred, of a
/// few dozen kilobytes each.
constexpr int64_t kPhotosPerUser = 1000;
constexpr int64_t kPhotoBytesPerUser = 32 << 20;

/// Long enough for the photo of a live vesk to be fetched, and for a veskmail to be recorded and sent.
constexpr auto kUnnamedPhotoLifetime = std::chrono::hours(1);
/// How long a photo waits for its veskmail to be played once the veskmail has been handed out.
constexpr auto kHandedOutPhotoLifetime = std::chrono::days(7);

/// The bytes that the query finds. They are served as a JPEG whatever their uploader called them, so that no
/// upload can pass for a page of this server.
inline Response photoResponse(Query&& query) {
    if (!query.next()) return errorResponse(404, "not found");
    return {.contentType = "image/jpeg", .body = query.text(0)};
}

}  // namespace quimbly::server
