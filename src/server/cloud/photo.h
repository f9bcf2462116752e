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

/// Where photos are kept: a table with a `name` and the `bytes` of each.
enum class PhotoTable { Vesk, Profile };

/// The photo of the row that the query finds, which gives its `rowid` and the `length` of its bytes. It is
/// served as a JPEG whatever its uploader called it, so that no upload can pass for a page of this server.
/// A large one is read from the store piece by piece as its reader takes it, and ends early if it is
/// deleted or replaced meanwhile. Called on the disk worker.
Response photoResponse(Store& store, Database& db, PhotoTable table, const std::string& name, Query&& query);

}  // namespace quimbly::server
