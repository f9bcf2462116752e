#pragma once

#include <string>

#include "server/base/context.h"

namespace quimbly::server {

inline const std::string kSpotifyAccountsPath = "/music/spotify-accounts";
inline const std::string kSpotifyApiPath = "/music/spotify";
inline const std::string kDeezerApiPath = "/music/deezer";

/// Answers from the made-up catalogue in the formats of both music services.
void addMusicServices(Context& context);

}  // namespace quimbly::server
