#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// Turns a flat table into text and back.
namespace quimbly::S2T {

struct Value;
using List = std::vector<Value>;
using Record = std::map<std::string, Value>;

struct Value : std::variant<bool, double, std::string, List, Record> {
    using variant::variant;
};

/// `{1, 2, true}`. Texts stand between double quotes, with nothing escaped.
std::string tableToString(const List& list);

/// `{n=5, ok=true}`.
std::string tableToString(const Record& record);

/// Reads the name=value entries of a text and skips the rest. Lists and nesting are not read back, and
/// blanks, commas, braces, tabs, line feeds and double quotes are lost, even inside a quoted text.
Record stringToTable(std::string_view text);

}  // namespace quimbly::S2T
