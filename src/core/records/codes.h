#pragma once

// The closed sets of codes, each with the one table of its stored and sent texts.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quimbly {

template <class Enum>
struct Code {
    Enum value;
    std::string_view text;
};

/// An enum beside which a function `codesOf` gives its table.
template <class Enum>
concept Coded = requires(Enum value) {
    codesOf(value);
};

template <Coded Enum>
std::string toCode(Enum value) {
    for (const Code<Enum>& code : codesOf(value)) {
        if (code.value == value) return std::string(code.text);
    }
    return {};
}

template <Coded Enum>
constexpr std::optional<Enum> fromCode(std::string_view text) {
    for (const Code<Enum>& code : codesOf(Enum{})) {
        if (code.text == text) return code.value;
    }
    return std::nullopt;
}

enum class LoginType { Social, Email, SignedOut, Group, None };
constexpr auto codesOf(LoginType) {
    using enum LoginType;
    return std::to_array<Code<LoginType>>(
        {{Social, "F"}, {Email, "E"}, {SignedOut, "D"}, {Group, "G"}, {None, "-"}});
}

enum class Gender { Unknown, Male, Female };
constexpr auto codesOf(Gender) {
    using enum Gender;
    return std::to_array<Code<Gender>>({{Unknown, "U"}, {Male, "M"}, {Female, "F"}});
}

/// Whether a person accepts anonymous vesks.
enum class Consent { No, Yes };
constexpr auto codesOf(Consent) {
    return std::to_array<Code<Consent>>({{Consent::No, "N"}, {Consent::Yes, "Y"}});
}

/// How the user stands to a person (`favind`).
enum class Relation { Stranger, Contact, Requested, Friend, GroupMember };
constexpr auto codesOf(Relation) {
    using enum Relation;
    return std::to_array<Code<Relation>>(
        {{Stranger, "fu"}, {Contact, "fy"}, {Requested, "fr"}, {Friend, "fn"}, {GroupMember, "-"}});
}

/// Where a contact's picture lies (`imagepath`).
enum class ImagePath { None, Caches, Resources };
constexpr auto codesOf(ImagePath) {
    using enum ImagePath;
    return std::to_array<Code<ImagePath>>({{None, ""}, {Caches, "C"}, {Resources, "R"}});
}

/// The kind of an entry of the recent list (`entrytype`). A received veskmail counts as missed.
enum class EntryType { Held, Missed, ContactRequest, ContactConfirmed, Group, Welcome };
constexpr auto codesOf(EntryType) {
    using enum EntryType;
    return std::to_array<Code<EntryType>>({{Held, "T"},
                                           {Missed, "M"},
                                           {ContactRequest, "R"},
                                           {ContactConfirmed, "C"},
                                           {Group, "G"},
                                           {Welcome, "L"}});
}

/// The state of an entry's veskmail, or what happened in its group (`tmhandled`).
enum class MailState { None, New, Played, GroupNew, GroupPlayed, Invited, Joined };
constexpr auto codesOf(MailState) {
    using enum MailState;
    return std::to_array<Code<MailState>>({{None, "-"},
                                           {New, "N"},
                                           {Played, "Y"},
                                           {GroupNew, "TM"},
                                           {GroupPlayed, "NT"},
                                           {Invited, "CR"},
                                           {Joined, "CC"}});
}

}  // namespace quimbly
