#pragma once

#include <optional>
#include <string>

#include "server/base/context.h"
#include "server/base/secrets.h"

namespace quimbly::server {

/// A social network of five sample people who are all friends of each other, under /graph.
class SocialNetwork {
public:
    explicit SocialNetwork(Context& context);

    /// The id of the person whose access token this is.
    std::optional<std::string> holderOf(std::string_view accessToken) const;

private:
    void logIn(const Call& call) const;
    std::string callerId(const Exchange& call) const;

    Context& context_;
    TokenSigner tokens_;
};

}  // namespace quimbly::server
