#include "core/s2t.h"

#include <array>
#include <charconv>

#include "engine/util/strings.h"

namespace quimbly::S2T {
namespace {

constexpr std::string_view kDropped = " {}\t\n\"";

struct Writer {
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(const std::string& text) const { return '"' + text + '"'; }
    std::string operator()(const List& list) const { return tableToString(list); }
    std::string operator()(const Record& record) const { return tableToString(record); }

    std::string operator()(double number) const {
        std::array<char, 400> digits{};  // No double takes more than 327 characters without an exponent.
        const auto written =
            std::to_chars(digits.data(), digits.data() + digits.size(), number, std::chars_format::fixed);
        return {digits.data(), written.ptr};
    }
};

std::string write(const Value& value) {
    return std::visit(Writer{}, value);
}

std::string write(const Record::value_type& entry) {
    return entry.first + '=' + write(entry.second);
}

template <typename Table>
std::string writeAll(const Table& table) {
    std::string text = "{";
    std::string_view separator;
    for (const auto& element : table) {
        text.append(separator).append(write(element));
        separator = ", ";
    }
    return text + '}';
}

Value read(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    if (const auto number = parseNumber(text)) return *number;
    return std::string(text);
}

}  // namespace

std::string tableToString(const List& list) {
    return writeAll(list);
}

std::string tableToString(const Record& record) {
    return writeAll(record);
}

Record stringToTable(std::string_view text) {
    std::string bare{text};
    std::erase_if(bare, [](char each) { return kDropped.find(each) != std::string_view::npos; });

    Record record;
    for (const std::string_view piece : split(bare, ',')) {
        const size_t equals = piece.find('=');
        if (equals != std::string_view::npos)
            record[std::string(piece.substr(0, equals))] = read(piece.substr(equals + 1));
    }
    return record;
}

}  // namespace quimbly::S2T
