#include "server/base/json.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quimbly::server {
namespace {

constexpr int kMaxDepth = 32;

/// Reads JSON text without building anything, and without the allocation that a parser makes for every
/// text and number in it: a channel message is checked on the way through, thousands of times a second.
/// It takes what the parser takes, but nothing nested deeper than `kMaxDepth`.
class Checker {
public:
    explicit Checker(std::string_view text) : text_(text) {}

    bool whole() {
        skipSpace();
        if (!value(0)) return false;
        skipSpace();
        return at_ == text_.size();
    }

private:
    bool value(int depth) {
        switch (peek()) {
            case '{': return depth < kMaxDepth && object(depth + 1);
            case '[': return depth < kMaxDepth && array(depth + 1);
            case '"': return string();
            case 't': return word("true");
            case 'f': return word("false");
            case 'n': return word("null");
            default: return number();
        }
    }

    bool object(int depth) {
        ++at_;
        skipSpace();
        if (take('}')) return true;
        do {
            skipSpace();
            if (peek() != '"' || !string()) return false;
            skipSpace();
            if (!take(':')) return false;
            skipSpace();
            if (!value(depth)) return false;
            skipSpace();
        } while (take(','));
        return take('}');
    }

    bool array(int depth) {
        ++at_;
        skipSpace();
        if (take(']')) return true;
        do {
            skipSpace();
            if (!value(depth)) return false;
            skipSpace();
        } while (take(','));
        return take(']');
    }

    bool string() {
        ++at_;
        while (at_ < text_.size()) {
            const auto byte = static_cast<unsigned char>(text_[at_]);
            if (byte == '"') return ++at_, true;
            if (byte < 0x20) return false;
            if (byte == '\\') {
                if (!escape()) return false;
            } else if (byte < 0x80) {
                ++at_;
            } else if (!character()) {
                return false;
            }
        }
        return false;
    }

    bool escape() {
        ++at_;
        if (at_ >= text_.size()) return false;
        const char kind = text_[at_++];
        if (kind != 'u') return std::string_view(R"("\/bfnrt)").find(kind) != std::string_view::npos;
        const auto unit = hexUnit();
        if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF)) return false;
        if (*unit < 0xD800 || *unit > 0xDBFF) return true;
        // A high surrogate stands only before a low one.
        if (!take('\\') || !take('u')) return false;
        const auto low = hexUnit();
        return low && *low >= 0xDC00 && *low <= 0xDFFF;
    }

    std::optional<unsigned> hexUnit() {
        if (text_.size() - at_ < 4) return std::nullopt;
        unsigned unit = 0;
        for (int digit = 0; digit < 4; ++digit) {
            const char c = text_[at_++];
            unit *= 16;
            if (c >= '0' && c <= '9') {
                unit += static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                unit += static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                unit += static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return unit;
    }

    /// One character of two to four bytes, in its shortest form and outside the surrogates.
    bool character() {
        const auto lead = static_cast<unsigned char>(text_[at_]);
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (text_.size() - at_ <= static_cast<size_t>(more)) return false;
        for (int n = 1; n <= more; ++n) {
            const auto next = static_cast<unsigned char>(text_[at_ + n]);
            if (next < (n == 1 ? low : 0x80) || next > (n == 1 ? high : 0xBF)) return false;
        }
        at_ += 1 + more;
        return true;
    }

    bool number() {
        const size_t start = at_;
        take('-');
        if (!take('0')) {
            if (!digits()) return false;
        }
        bool whole = true;
        if (take('.')) {
            whole = false;
            if (!digits()) return false;
        }
        if (take('e') || take('E')) {
            whole = false;
            if (!take('+')) take('-');
            if (!digits()) return false;
        }
        // The parser reads a number that fits no integer as a double, and refuses one beyond that range.
        if (whole && at_ - start < 300) return true;
        return std::isfinite(std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr));
    }

    bool digits() {
        const size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        return at_ > start;
    }

    bool word(std::string_view expected) {
        if (!text_.substr(at_).starts_with(expected)) return false;
        at_ += expected.size();
        return true;
    }

    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    bool take(char expected) {
        if (peek() != expected) return false;
        ++at_;
        return true;
    }

    void skipSpace() {
        while (at_ < text_.size() && std::string_view(" \t\n\r").find(text_[at_]) != std::string_view::npos)
            ++at_;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

bool isJson(std::string_view text) {
    // The parser skips a byte order mark and stops at a zero byte; either would spoil a reply that quotes
    // the text as it stands.
    if (text.starts_with('\xEF') || text.find('\0') != std::string_view::npos) return false;
    return Checker(text).whole();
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

namespace {

/// Follows the parser through an object, noting the texts of the members named at its top and the least
/// length of the measured one, and stops once it has them.
class TopLevelScan {
public:
    TopLevelScan(std::span<const std::string_view> texts, std::string_view measured)
        : names_(texts), measured_(measured) {}

    bool null() { return scalar("", 4); }
    bool boolean(bool value) { return scalar("", value ? 4 : 5); }
    bool number_integer(Json::number_integer_t value) {
        std::string text = std::to_string(value);
        const size_t length = text.size();
        return scalar(std::move(text), length);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        std::string text = std::to_string(value);
        const size_t length = text.size();
        return scalar(std::move(text), length);
    }
    bool number_float(Json::number_float_t, const std::string&) { return scalar("", 1); }
    bool string(std::string& value) {
        if (value.find('\0') != std::string::npos) return refused();
        const size_t length = value.size() + 2;
        return scalar(std::move(value), length);
    }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(size_t) { return open(true); }
    bool start_array(size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& name) {
        if (name.find('\0') != std::string::npos) return refused();
        if (depth_ == 1) {
            if (std::ranges::find(names_, name) != names_.end() && !found_.texts.contains(name)) {
                pending_ = std::move(name);
            } else if (name == measured_ && !measuredPassed_) {
                measuring_ = true;
            }
            return true;
        }
        if (inMeasured()) element(name.size() + 3, true);
        return true;
    }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    std::optional<TopLevel> found() && {
        if (refused_ || (!done() && !ended_)) return std::nullopt;
        for (const std::string_view name : names_) found_.texts.try_emplace(std::string(name));
        return std::move(found_);
    }

private:
    bool done() const { return found_.texts.size() == names_.size() && measuredPassed_; }
    bool inMeasured() const { return measuring_ && depth_ >= 2; }

    /// One more part of the container under way within the measured member: in an array an element, with its
    /// comma; in an object a name, with its comma and colon, or its value.
    void element(size_t length, bool name = false) {
        Container& container = containers_.back();
        if ((name || !container.object) && std::exchange(container.begun, true)) ++length;
        measuredLength_ += length;
    }

    bool scalar(std::string text, size_t length) {
        if (depth_ == 0) return false;
        if (inMeasured()) element(length);
        if (depth_ == 1) {
            // The measured member is kept only as an array.
            if (measuring_) passMeasured(0);
            if (pending_) found_.texts.emplace(*std::exchange(pending_, std::nullopt), std::move(text));
        }
        return !done();
    }

    bool open(bool object) {
        if (depth_ == 0 && !object) return false;
        if (depth_ == kMaxDepth) return refused();
        if (depth_ == 1 && pending_) found_.texts.emplace(*std::exchange(pending_, std::nullopt), "");
        if (depth_ == 1 && measuring_ && object) passMeasured(0);
        if (inMeasured()) element(1);
        ++depth_;
        if (measuring_ && depth_ >= 2) {
            if (depth_ == 2) measuredLength_ = 1;
            containers_.push_back({.object = object});
        }
        return true;
    }

    bool close() {
        if (measuring_ && depth_ >= 2) {
            containers_.pop_back();
            ++measuredLength_;
            if (depth_ == 2) passMeasured(measuredLength_);
        }
        if (--depth_ == 0) ended_ = true;
        return !done();
    }

    /// What a body cannot hold, which its parse refuses.
    bool refused() {
        refused_ = true;
        return false;
    }

    void passMeasured(size_t length) {
        measuring_ = false;
        measuredPassed_ = true;
        found_.leastLength = length;
    }

    std::span<const std::string_view> names_;
    std::string_view measured_;
    int depth_ = 0;
    std::optional<std::string> pending_;
    bool measuring_ = false;
    bool measuredPassed_ = false;
    size_t measuredLength_ = 0;
    struct Container {
        bool object = false;
        bool begun = false;  ///< has an element, or a name
    };
    std::vector<Container> containers_;  ///< open within the measured member
    bool ended_ = false;
    bool refused_ = false;
    TopLevel found_;
};

}  // namespace

std::optional<TopLevel> scanTopLevel(std::string_view text, std::span<const std::string_view> texts,
                                     std::string_view measured) {
    // The parser skips a byte order mark, which a body may not begin with.
    if (text.starts_with('\xEF')) return std::nullopt;
    TopLevelScan scan(texts, measured);
    Json::sax_parse(text.begin(), text.end(), &scan);
    return std::move(scan).found();
}

Response jsonResponse(const Json& body, int status) {
    return {.status = status, .body = body.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

}  // namespace quimbly::server
