/*
 * Packs elements into one comma-separated list inside a JSON object, and takes such a list apart
 * again. Sending appends elements until one is refused for size, and `toJson` then wraps the text
 * in braces with its count and number. Receiving splits the list into fields, reads them in groups
 * of five and leaves out the groups that `Element::parse` refuses.
 */
#include "live/protocol/message.h"

#include <fmt/core.h>

#include "engine/util/json.h"
#include "engine/util/strings.h"

namespace quimbly::live {
namespace {

constexpr size_t kFieldsPerElement = 5;
/// Room for all of a message but its fields.
constexpr size_t kEnvelopeBytes = 128;
/// U+201A, which a reader cannot tell from a comma.
constexpr std::string_view kCommaLookAlike = "\xE2\x80\x9A";

/// The list has no quoting, so no field may keep a comma. Apart from typed text only addresses have any.
std::string fieldsOf(const Element& element) {
    const auto address = [](std::string_view field) { return replaceAll(field, ",", "%2C"); };
    // Typed text gets the look-alike, which `IncomingMessage::parse` turns back into a comma. The
    // "%2C" of the other fields is left as it is there.
    const std::string id =
        element.action == Action::Text ? replaceAll(element.id, ",", kCommaLookAlike) : address(element.id);
    return fmt::format("{},{},{},{},{}", id, address(element.x), address(element.y), codeOf(element.action),
                       address(element.lastmove));
}

}  // namespace

bool OutgoingMessage::append(const Element& element) {
    const std::string fields = (nrleds_ > 0 ? "," : "") + fieldsOf(element);
    // Measured as JSON, because escaping makes quotes and backslashes longer.
    const size_t bytes = writeJson(fields).size();
    // With 32768 bytes in all and 128 for the envelope, the list may take 32640. A refusal changes
    // nothing here, so the element can still go into another message. A first element is taken at
    // any size, or it could never leave.
    if (nrleds_ > 0 && wireBytes_ + bytes + kEnvelopeBytes > kMaxMessageBytes) return false;
    ++nrleds_;
    fields_ += fields;
    wireBytes_ += bytes;
    return true;
}

Json OutgoingMessage::toJson(int64_t msgnr) const {
    return {{"msgtype", "L"}, {"nrleds", nrleds_}, {"ledsarray", "{" + fields_ + "}"}, {"msgnr", msgnr}};
}

std::optional<IncomingMessage> IncomingMessage::parse(const Json& message) {
    const auto msgnr = wholeNumber(member(message, "msgnr"));
    if (!msgnr) return std::nullopt;
    IncomingMessage parsed{.msgnr = *msgnr, .isLive = textOr(member(message, "msgtype")) == "L"};
    // Other types keep their number and have no elements.
    if (!parsed.isLive) return parsed;

    const std::vector<std::string> fields = stringToTable(textOr(member(message, "ledsarray")));
    int64_t nrleds = wholeNumber(member(message, "nrleds")).value_or(0);
    // Stops at the announced count or at the last whole group, whichever comes first: 12 fields
    // with an `nrleds` of 3 give two groups. A group that is skipped still uses up one of the
    // count.
    for (size_t at = 0; nrleds > 0 && at + kFieldsPerElement <= fields.size();
         at += kFieldsPerElement, --nrleds) {
        auto element =
            Element::parse(fields[at], fields[at + 1], fields[at + 2], fields[at + 3], fields[at + 4]);
        if (!element) continue;
        if (element->action == Action::Text) element->id = replaceAll(element->id, kCommaLookAlike, ",");
        parsed.elements.push_back(std::move(*element));
    }
    return parsed;
}

std::vector<std::string> stringToTable(std::string_view ledsarray) {
    std::vector<std::string> fields;
    if (ledsarray.empty()) return fields;
    // The first character is dropped as the opening brace, and other braces are erased wherever
    // they stand: "{a,b}" gives "a" and "b".
    for (const std::string_view piece : split(ledsarray.substr(1), ',')) {
        std::erase_if(fields.emplace_back(piece), [](char letter) { return letter == '{' || letter == '}'; });
    }
    return fields;
}

}  // namespace quimbly::live
