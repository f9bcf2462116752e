#pragma once

// How elements travel: several at a time, as one list in one JSON object. See docs/protocol.md.

#include <vector>

#include "engine/util/json_fwd.h"
#include "live/protocol/element.h"

namespace quimbly::live {

/// The most that the real-time service takes in one message.
inline constexpr size_t kMaxMessageBytes = 32 << 10;

/// A message in the making. Its list is text from the start, and grows by appending.
class OutgoingMessage {
public:
    /// Refuses an element that would make the message too large, unless it is the first.
    [[nodiscard]] bool append(const Element& element);
    Json toJson(int64_t msgnr) const;

private:
    int nrleds_ = 0;
    std::string fields_;
    /// Of `fields_` once JSON has escaped it.
    size_t wireBytes_ = 0;
};

struct IncomingMessage {
    int64_t msgnr = 0;
    /// Whether it is of the one type that carries elements.
    bool isLive = false;
    /// Those that are whole and make sense.
    std::vector<Element> elements;

    /// Nothing for what is not even a numbered message.
    static std::optional<IncomingMessage> parse(const Json& message);
};

/// The flat list of fields in a `ledsarray`.
std::vector<std::string> stringToTable(std::string_view ledsarray);

}  // namespace quimbly::live
