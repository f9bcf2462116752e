#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "server/base/store.h"
#include "server/message.h"

namespace quimbly::server {

/// Up to this, a reply is made whole with its request. Past it, the rest is read from the store a piece at a
/// time, each once its reader has taken the one before and there is room for it, so that a large reply holds
/// up the store for one piece at a time, and a slow reader holds one piece of it.
constexpr size_t kWholeReply = 64 << 10;

/// Around the list of results, as every such reply has it.
constexpr std::string_view kReplyStart = R"({"result":[)", kReplyEnd = "]}";

/// Reads the next piece of a reply, of about `most` bytes, on the disk thread; an empty piece ends it. Throws
/// when the reply cannot go on whole, which leaves its reader with a reply cut short.
using ReadOn = std::function<std::string(Database& db, size_t most)>;

class ReplyInPieces final : public BodySource {
public:
    ReplyInPieces(Store& store, ReadOn readOn, std::string first)
        : store_(store), readOn_(std::move(readOn)), first_(std::move(first)) {}

    size_t size() const override { return kUnknownSize; }

    void read(size_t, size_t most, std::function<void(std::optional<std::string>)> done) override {
        if (!first_.empty()) return done(std::exchange(first_, {}));
        store_.later([readOn = readOn_, most](Database& db) { return readOn(db, most); },
                     [done = std::move(done)](std::optional<std::string> piece) { done(std::move(piece)); });
    }

private:
    Store& store_;
    const ReadOn readOn_;
    std::string first_;  ///< read with the request
};

/// The reply that `reading` reads, with its `readOn(db, most)` and `ended`: its first piece read with the
/// request, in `db`, and alone when that has ended it; the rest read on as it is taken.
template <class Reading>
Response replyInPieces(Store& store, Database& db, const std::shared_ptr<Reading>& reading) {
    std::string first = reading->readOn(db, kWholeReply);
    if (reading->ended) return {.body = std::move(first)};
    ReadOn readOn = [reading](Database& db, size_t most) { return reading->readOn(db, most); };
    return {.source = std::make_shared<ReplyInPieces>(store, std::move(readOn), std::move(first))};
}

}  // namespace quimbly::server
