#include "server/push/push_service.h"

#include <map>
#include <memory>
#include <vector>

#include "server/base/json.h"
#include "server/base/offload.h"
#include "server/base/secrets.h"
#include "server/base/sender.h"
#include "server/base/store.h"
#include "server/base/text.h"

namespace quimbly::server {
namespace {

constexpr size_t kLargestBody = 16 << 10;
constexpr int64_t kLargestCount = int64_t{1} << 52;
/// New devices from one address in an hour. A phone makes itself known once, and again after a restart of
/// the server only under the token that it had.
constexpr size_t kNewDevicesPerAddress = 20;
constexpr auto kNewDeviceSpan = std::chrono::hours(1);

void require(bool condition, int status, std::string_view text) {
    if (!condition) throw Refusal{errorResponse(status, text)};
}

Json bodyOf(const Exchange& call) {
    auto body = parseObject(call.body());
    require(body.has_value(), 400, "the body is no JSON object");
    return std::move(*body);
}

std::string requiredText(const Json& body, const std::string& name) {
    std::string text = textOf(body, name);
    require(!text.empty(), 400, name + " is missing");
    return text;
}

int64_t countIn(std::string_view text) {
    const auto count = parseNumber(text);
    require(count && *count < kLargestCount, 400, "not a count");
    return *count;
}

bool isKnown(Database& db, const std::string& device) {
    return Query(db, "SELECT 1 FROM devices WHERE device = ?", device).next();
}

void addTag(Database& db, const std::string& device, const Json& body) {
    require(isKnown(db, device), 202, "unknown device");
    Query(db, "INSERT OR IGNORE INTO tags VALUES (?, ?)", requiredText(body, "tag"), device).run();
}

void removeTag(Database& db, const std::string& device, const Json& body) {
    require(isKnown(db, device), 202, "unknown device");
    Query(db, "DELETE FROM tags WHERE tag = ? AND device = ?", requiredText(body, "tag"), device).run();
}

void setBadge(Database& db, const std::string& device, const Json& body) {
    require(isKnown(db, device), 404, "unknown device");
    Query(db, "UPDATE devices SET badge = ? WHERE device = ?", countIn(textOf(body, "setbadgecount")), device)
        .run();
}

struct DeviceChange {
    std::string_view path;
    void (*apply)(Database&, const std::string& device, const Json& body);
};

constexpr DeviceChange kDeviceChanges[] = {
    {"/push/tag", addTag},
    {"/push/tag/del", removeTag},
    {"/push/badge", setBadge},
};

/// What one push does on the disk at a time, so that a push to a tag of a crowd of devices holds up the
/// requests of others by one such turn at most, and a phone sends to one tag.
constexpr int64_t kDevicesAtOnce = 1000;
constexpr size_t kMostTags = 16;
/// The turns of pushes on the disk, by the address that sends them. One turn of one push is on the disk at a
/// time, so that however many pushes to large tags are under way, other work on the store waits behind one
/// turn, and another sender's push behind one turn of each sender. Each waiting turn is a request on a
/// connection of its own, which an address has at most 256 of. The bounds and the longest wait are for a
/// push's first turn; its later turns wait in its sender's turn however long that takes.
constexpr TakingTurns::Bounds kPushTurns = {
    .mostPerParty = 256, .mostInAll = 8192, .atOnce = 1, .longestWait = std::chrono::seconds(10)};

/// All of a push's notification but the badge, as JSON.
std::shared_ptr<const std::string> notificationOf(const Json& push) {
    const Json& payload = memberOf(push, "payload");
    const Json& custom = memberOf(payload, "custom");
    return std::make_shared<const std::string>(Json{
        {"alert", payload.contains("alert") ? textOf(payload, "alert") : textOf(push, "msg")},
        {"sound", textOf(payload.contains("sound") ? payload : push, "sound")},
        {"custom", custom.is_object() ? custom : Json::object()},
    }
                                                   .dump());
}

}  // namespace

/// Where a push to many devices has got to: the tag, and the last device of it that was raised.
struct PushUnderWay {
    Json tags;
    bool raise = false;
    std::shared_ptr<const std::string> notification;
    size_t tag = 0;
    std::string after;
    /// Once its first turn has run, whose badges and deliveries cannot be taken back.
    bool begun = false;
};

namespace {

using Badges = std::vector<std::pair<std::string, int64_t>>;

/// Raises the badges of the next devices of the push's tag that no earlier tag of it has, once, and gives
/// their counts. None when the tag has no more.
Badges raiseNext(Database& db, const PushUnderWay& push) {
    const Json earlier(push.tags.begin(), push.tags.begin() + static_cast<ptrdiff_t>(push.tag));
    Query tagged(db, R"sql(
        SELECT device, badge FROM tags JOIN devices USING (device)
        WHERE tag = ?1 AND device > ?2 AND NOT EXISTS (
            SELECT 1 FROM json_each(?3) AS other JOIN tags AS earlier
            ON earlier.tag = other.value AND earlier.device = devices.device)
        ORDER BY device LIMIT ?4)sql",
                 push.tags.at(push.tag).get<std::string>(), push.after, earlier.dump(), kDevicesAtOnce);
    Badges badges;
    while (tagged.next()) badges.emplace_back(tagged.text(0), tagged.number(1) + (push.raise ? 1 : 0));
    for (const auto& [device, badge] : badges) {
        Query(db, "UPDATE devices SET badge = ? WHERE device = ?", badge, device).run();
    }
    return badges;
}

}  // namespace

PushService::PushService(Context& context)
    : context_(context),
      inboxes_(context.runtime, context.heldPolls),
      newDevices_(kNewDeviceSpan),
      turns_(context.runtime, Runtime::Worker::Disk, kPushTurns) {
    route("PUT", "/push/register", [this](const Call& call) { registerDevice(call); });
    for (const DeviceChange& change : kDeviceChanges) {
        route("PUT", change.path, [this, change](const Call& call) {
            context_.store.answer(call, [call, change](Database& db) {
                const Json body = bodyOf(*call);
                change.apply(db, fingerprint(requiredText(body, "token")), body);
                return Response{.body = "{}"};
            });
        });
    }
    route(
        "POST", "/push/push/all", [this](const Call& call) { send(call); }, true);
    route("GET", "/push/poll", [this](const Call& call) { poll(call); });
}

void PushService::route(std::string_view method, std::string_view pattern, Router::Handler handler,
                        bool sender) {
    const auto keys = [this, sender](const Exchange& call) {
        require(sameSecret(call.header("x-pushbots-appid"), context_.keys.pbAppId), 403, "unauthorized");
        if (sender)
            require(sameSecret(call.header("x-pushbots-secret"), context_.keys.pbSecretId), 403,
                    "unauthorized");
    };
    context_.router.add(method, pattern, std::move(handler), kLargestBody, {.keys = keys});
}

/// A device that is known already is welcome from anywhere; a new one takes its address's turn, held from
/// the start so that many at once cannot pass the bound together.
void PushService::registerDevice(const Call& call) {
    const std::string device = fingerprint(requiredText(bodyOf(*call), "token"));
    const std::string from = senderOf(*call);
    const bool mayAdd = newDevices_.count(from, context_.runtime.now()) < kNewDevicesPerAddress;
    if (mayAdd) newDevices_.add(from, context_.runtime.now());
    context_.store.transact(
        call,
        [device, mayAdd](Database& db) {
            if (isKnown(db, device)) return false;
            require(mayAdd, 429, "too many new devices from this address");
            Query(db, "INSERT INTO devices (device) VALUES (?)", device).run();
            return true;
        },
        [this, call, from, mayAdd](bool added) {
            if (mayAdd && !added) newDevices_.takeBack(from);
            call->answer({.body = "{}"});
        });
}

void PushService::send(const Call& call) {
    const Json push = bodyOf(*call);
    const Json& tags = memberOf(push, "tags");
    require(tags.is_array(), 400, "tags is missing");
    require(tags.size() <= kMostTags, 400, "too many tags");
    for (const Json& tag : tags) require(tag.is_string(), 400, "a tag is no text");
    sendOn(call,
           std::make_shared<PushUnderWay>(PushUnderWay{
               .tags = tags, .raise = textOf(push, "badge") == "+1", .notification = notificationOf(push)}));
}

/// Takes its sender's next turn on the disk for the next devices, and then waits for another for the rest. A
/// push is refused only before its first turn, so that a pusher who sends it again reaches nobody twice.
void PushService::sendOn(const Call& call, const std::shared_ptr<PushUnderWay>& push) {
    if (push->tag == push->tags.size()) return call->answer({.body = "{}"});
    bool queued = false;
    const auto submit = [&](std::function<void()> run, std::function<void()> done) {
        if (push->begun) {
            turns_.carryOn(senderOf(*call), std::move(run), std::move(done));
            queued = true;
            return;
        }
        const auto late = [call] { call->answer(errorResponse(503, "busy, try again later")); };
        queued = turns_.submit(senderOf(*call), std::move(run), std::move(done), late);
    };
    const auto work = [this, push] {
        return context_.store.atomically([&push](Database& db) { return raiseNext(db, *push); });
    };
    offloadThrough(submit, call, work, [this, call, push](const Badges& badges) {
        push->begun = true;
        for (const auto& [device, badge] : badges) {
            inboxes_.deliver(device, {.rest = push->notification, .badge = badge});
        }
        // A turn that found fewer than it may take has found the last of the tag.
        if (std::ssize(badges) < kDevicesAtOnce) {
            ++push->tag;
            push->after.clear();
        } else {
            push->after = badges.back().first;
        }
        sendOn(call, push);
    });
    require(queued, 429, "too many pushes under way");
}

void PushService::poll(const Call& call) {
    const std::string device = fingerprint(call->header("x-device-token"));
    std::optional<int64_t> after;
    if (!call->query("after").empty()) after = countIn(call->query("after"));

    if (inboxes_.listening(device)) return holdOrRefuse(device, after, call);
    context_.store.transact(
        call, [device](Database& db) { return isKnown(db, device); },
        [this, call, device, after](bool known) {
            require(known, 404, "unknown device");
            holdOrRefuse(device, after, call);
        });
}

void PushService::holdOrRefuse(const std::string& device, std::optional<int64_t> after, const Call& call) {
    require(inboxes_.poll(device, after, call), 429, "too many waiting polls from this address");
}

}  // namespace quimbly::server
