#pragma once

#include <QString>
#include <string>

namespace quimbly {

/// The directory that holds all that one phone keeps.
struct Profile {
    /// Makes it if need be, for its owner's eyes only. An empty `directory` is the user's default profile.
    /// Throws `UsageError` when it cannot be written.
    static Profile open(const std::string& directory);

    QString path;
    std::string pushToken;
};

}  // namespace quimbly
