#pragma once

#include "server/base/store.h"

namespace quimbly::server {

/// Phones send photos of a few kilobytes.
constexpr size_t kLargestPhoto = 4 << 20;

/// The bytes that the query finds. They are served as a JPEG whatever their uploader called them, so that no
/// upload can pass for a page of this server.
inline Response photoResponse(Query&& query) {
    if (!query.next()) return errorResponse(404, "not found");
    return {.contentType = "image/jpeg", .body = query.text(0)};
}

}  // namespace quimbly::server
