#pragma once

#include <array>
#include <string>

namespace quimbly::sim {

/// An account that people in a storm sign in to.
struct Role {
    std::string first, last;
    /// Empty for a user-name account.
    std::string socialId;
    /// Known once the account has been made.
    std::string objectId;

    std::string name() const { return first + " " + last; }
    bool isSocial() const { return !socialId.empty(); }
};

inline constexpr size_t kPhones = 3;

/// Two for each phone: one of each kind, side by side.
using Cast = std::array<Role, 2 * kPhones>;

inline Cast newCast() {
    return {{{"Ada", "Lindqvist", "1001"},
             {"Erin", "Walsh"},
             {"Bram", "de Vries", "1002"},
             {"Finn", "Olsen"},
             {"Carmen", "Ortega", "1003"},
             {"Greta", "Quist"}}};
}

}  // namespace quimbly::sim
