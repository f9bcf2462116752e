#include "server/base/json.h"

#include <algorithm>

namespace quimbly::server {
namespace {

constexpr int kMaxDepth = 32;

/// Follows the parser without building anything, and stops it when it goes too deep.
class DepthCheck final : public Json::json_sax_t {
public:
    bool start_object(size_t) override { return ++depth_ <= kMaxDepth; }
    bool start_array(size_t) override { return ++depth_ <= kMaxDepth; }
    bool end_object() override { return --depth_ >= 0; }
    bool end_array() override { return --depth_ >= 0; }
    bool parse_error(size_t, const std::string&, const Json::exception&) override { return false; }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }

private:
    int depth_ = 0;
};

}  // namespace

bool isJson(std::string_view text) {
    // The parser skips a byte order mark and stops at a zero byte; either would spoil a reply that quotes
    // the text as it stands.
    if (text.starts_with('\xEF') || text.find('\0') != std::string_view::npos) return false;
    DepthCheck check;
    return Json::sax_parse(text, &check);
}

std::optional<Json> parseObject(std::string_view text) {
    if (!isJson(text)) return std::nullopt;
    Json value = Json::parse(text);
    if (!value.is_object()) return std::nullopt;
    return value;
}

bool holdsNullCharacter(const Json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>().find('\0') != std::string::npos;
    if (value.is_array()) return std::ranges::any_of(value, holdsNullCharacter);
    if (!value.is_object()) return false;
    for (const auto& [name, member] : value.items()) {
        if (name.find('\0') != std::string::npos || holdsNullCharacter(member)) return true;
    }
    return false;
}

const Json& memberOf(const Json& object, std::string_view name) {
    static const Json kNull;
    const auto found = object.find(name);
    return found == object.end() ? kNull : *found;
}

std::string textOf(const Json& object, std::string_view name) {
    const Json& value = memberOf(object, name);
    if (value.is_string()) return value.get<std::string>();
    return value.is_number_integer() ? value.dump() : "";
}

Response jsonResponse(const Json& body, int status) {
    return {.status = status, .body = body.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

}  // namespace quimbly::server
