#pragma once

#include <string_view>

/// Screens know each other by these names only.
namespace quimbly::scene {

inline constexpr std::string_view veskinitiate = "veskinitiate";
inline constexpr std::string_view veskopen = "veskopen";
inline constexpr std::string_view veskfbfriends = "veskfbfriends";
inline constexpr std::string_view veskgroups = "veskgroups";
inline constexpr std::string_view vesktbfavs = "vesktbfavs";
inline constexpr std::string_view veskactive = "veskactive";
inline constexpr std::string_view vesklogreg = "vesklogreg";
inline constexpr std::string_view vesklogin = "vesklogin";
inline constexpr std::string_view veskreg = "veskreg";
inline constexpr std::string_view veskresetpwd = "veskresetpwd";
inline constexpr std::string_view veskreport = "veskreport";
inline constexpr std::string_view veskprofile = "veskprofile";

}  // namespace quimbly::scene
