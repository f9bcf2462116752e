#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <vector>

#include "server/base/text.h"
#include "server/cloud/cloud_api.h"
#include "server/cloud/features.h"
#include "server/cloud/groups.h"
#include "server/cloud/photo.h"
#include "server/cloud/reply_in_pieces.h"
#include "server/cloud/tokens.h"
#include "server/cloud/waiting_photos.h"

namespace quimbly::server {
namespace {

/// Undoing earns a recording its budget back, so a veskmail has no length of its own.
constexpr size_t kLargestRow = 16 << 20;
/// A row as it is kept may be longer than as it was sent: "1e9" is written out as "1000000000.0".
constexpr size_t kLargestKept = kLargestRow + (64 << 10);
/// A fetch hands out no more than a phone takes; the rest waits.
constexpr size_t kLargestFetch = kLargestReply;
static_assert(kLargestKept + 64 < kLargestFetch, "every row must fit into a reply of its own");
/// What one sender may have waiting for one receiver, so that nobody can crowd out everybody else's rows: two
/// of the largest.
constexpr int64_t kWaitingBytes = 2 * kLargestKept;
constexpr int64_t kWaitingRows = 100;
/// What may wait for one receiver from everybody: four full replies, or ten senders' full rooms.
constexpr int64_t kWaitingBytesInAll = 4 * kLargestFetch;
constexpr int64_t kWaitingRowsInAll = 10 * kWaitingRows;
/// What a fetch may name as filed: all that may wait, and as much again of rows gone meanwhile.
constexpr int64_t kMostNamed = 2 * kWaitingRowsInAll;

/// The ids that an anonymous sender goes by.
constexpr std::string_view kAnonymousId = "B";
constexpr std::string_view kAnonymousTag = "2";
constexpr std::string_view kGroupSeparator = "###";

constexpr const char* kTextFields[] = {"userObjId", "fbUser",      "fromObjId", "fromUsername", "firstName",
                                       "fullName",  "toFirstName", "message",   "handled",      "tmhandled"};

bool isContactEvent(const Json& row) {
    return row["message"] == "#CR#" || row["message"] == "#CC#";
}

bool isLiveRequest(const Json& row) {
    return row["tmhandled"] == "-" && !isContactEvent(row);
}

/// A group's veskmail, invitation or join, as the phones tell them from the rest.
bool isGroupEvent(const Json& row) {
    return row["tmhandled"] == "TM" || row["tmhandled"] == "CR" || row["tmhandled"] == "CC";
}

/// Leaves only the title and the channel number, whatever else the sender's phone has put in.
void makeAnonymous(Json& row) {
    if (isContactEvent(row) || (row["tmhandled"] != "-" && row["tmhandled"] != "N")) {
        refuse(CloudError::Forbidden, "Only a vesk or a veskmail can be anonymous.");
    }
    row["fromFbUser"] = kAnonymousTag;
    row["firstName"] = row["fullName"] = row["message"];
    if (!parseNumber(textOf(row, "fromUsername"))) row["fromUsername"] = "0";
}

/// Whatever names the sender's phone put in, the receiver sees those of the sender's own row.
void nameSender(Json& row, const User& sender) {
    row["fromUsername"] = sender.username;
    row["firstName"] = textOf(sender.profile, "uFirstName");
    row["fullName"] = textOf(sender.profile, "uFullName");
}

/// Only a member speaks in a group's name, and under the name that the group has.
void nameGroup(Json& row, Database& db, const User& sender) {
    const std::string message = textOf(row, "message");
    const size_t separator = message.find(kGroupSeparator);
    const std::string id = message.substr(0, separator);
    const auto name = separator == std::string::npos ? std::nullopt : groupNameFor(db, id, sender.id);
    if (!name) refuse(CloudError::Forbidden, "Only a member speaks for a group.");
    row["message"] = id + std::string(kGroupSeparator) + *name;
}

/// The time that the sender gave, unless it is ahead of the server's. A phone takes it for the moment of the
/// event, so a time ahead would ring as a fresh request for as long as it lies. Phones round the clock to the
/// nearest second, which may be the next one.
Json timeOf(const Json& sent, const Exchange& call) {
    const int64_t now = unixSeconds(call.arrival());
    const Json& time = memberOf(sent, "time");
    return time.is_number() && time.get<double>() <= static_cast<double>(now + 1) ? time : Json(now);
}

/// The user whom a phone names by object id, by tag or by both.
std::optional<User> personNamed(Database& db, const std::string& objectId, const std::string& tag) {
    auto user = Users(db).withId(objectId);
    if (!user) user = Users(db).withTag(tag);
    return user;
}

struct Waiting {
    int64_t rows, bytes;
};

Waiting waitingFrom(Database& db, const std::string& receiver, const std::string& sender) {
    Query waiting(
        db, "SELECT count(*), coalesce(sum(bytes), 0) FROM recent_vesks WHERE receiver = ? AND sender = ?",
        receiver, sender);
    waiting.next();
    return {waiting.number(0), waiting.number(1)};
}

Waiting waitingInAll(Database& db, const std::string& receiver) {
    Query waiting(db, "SELECT count(*), coalesce(sum(bytes), 0) FROM recent_vesks WHERE receiver = ?",
                  receiver);
    waiting.next();
    return {waiting.number(0), waiting.number(1)};
}

/// The sender who has the most rows, or the most bytes, waiting for the receiver.
std::pair<std::string, Waiting> heaviestSender(Database& db, const std::string& receiver, bool byRows) {
    Query heaviest(
        db,
        "SELECT sender, count(*), sum(bytes) FROM recent_vesks WHERE receiver = ?1 GROUP BY sender "
        "ORDER BY CASE WHEN ?2 THEN count(*) ELSE sum(bytes) END DESC LIMIT 1",
        receiver, byRows);
    heaviest.next();
    return {heaviest.text(0), {heaviest.number(1), heaviest.number(2)}};
}

/// Drops the sender's oldest row waiting for the receiver, and gives its length.
int64_t dropOldest(Database& db, const std::string& receiver, const std::string& sender) {
    Query oldest(
        db,
        "SELECT position, bytes FROM recent_vesks WHERE receiver = ? AND sender = ? ORDER BY position LIMIT 1",
        receiver, sender);
    oldest.next();
    Query(db, "DELETE FROM recent_vesks WHERE position = ?", oldest.number(0)).run();
    return oldest.number(1);
}

/// Each sender has a room of their own with each receiver. When everybody's rooms together are full, the
/// sender with the most waiting loses their oldest row, so that however many others send all they may, a
/// friend's row still comes in.
/// What the sender has waiting for the receiver, when it leaves room for a row of this size.
Waiting requireOwnRoom(Database& db, const std::string& receiver, const std::string& sender, int64_t bytes) {
    const Waiting own = waitingFrom(db, receiver, sender);
    if (own.rows >= kWaitingRows || own.bytes + bytes > kWaitingBytes) {
        refuse(CloudError::Forbidden, "Too much from you is waiting for this receiver already.");
    }
    return own;
}

void makeRoom(Database& db, const std::string& receiver, const std::string& sender, size_t size) {
    const auto bytes = static_cast<int64_t>(size);
    const Waiting own = requireOwnRoom(db, receiver, sender, bytes);
    Waiting all = waitingInAll(db, receiver);
    while (all.rows + 1 > kWaitingRowsInAll || all.bytes + bytes > kWaitingBytesInAll) {
        const bool byRows = all.rows + 1 > kWaitingRowsInAll;
        const auto [heaviest, theirs] = heaviestSender(db, receiver, byRows);
        const bool heavier = byRows ? theirs.rows > own.rows + 1 : theirs.bytes > own.bytes + bytes;
        if (heaviest == sender || !heavier) {
            refuse(CloudError::Forbidden, "Too much is waiting for this receiver already.");
        }
        all.bytes -= dropOldest(db, receiver, heaviest);
        --all.rows;
    }
}

constexpr std::string_view kReceiverNames[] = {"userObjId", "fbUser"};

/// Before a large row is parsed: the receiver that it names, and the least that it takes as kept, which its
/// veskmail alone does. So a sender who has no room left for it with them is refused at the cost of a pass
/// that builds nothing, and one who names nobody likewise.
void admitRow(Database& db, const User& sender, const TopLevel& found) {
    const auto receiver = personNamed(db, found.texts.at("userObjId"), found.texts.at("fbUser"));
    if (!receiver) refuse(CloudError::NotFound, "There is no such receiver.");
    if (found.leastLength > kLargestKept) refuse(CloudError::Forbidden, "The row is too large.");
    requireOwnRoom(db, receiver->id, sender.id, static_cast<int64_t>(found.leastLength));
}

Response createRow(UserRequest& request) {
    Json& sent = request.body();
    const Json created = request.newRow();
    Json row = created;
    for (const char* field : kTextFields) row[field] = textOf(sent, field);
    row["time"] = timeOf(sent, request.call);
    row["veskmail"] = sent["veskmail"].is_array() ? std::move(sent["veskmail"]) : Json::array();
    row["fromFbUser"] = request.caller.tag();

    const bool anonymous = textOf(row, "fromObjId") == kAnonymousId;
    if (anonymous) {
        makeAnonymous(row);
    } else if (row["fromObjId"] != request.caller.id) {
        refuse(CloudError::Forbidden, "A row is written as oneself or anonymously.");
    } else {
        nameSender(row, request.caller);
        if (isGroupEvent(row)) nameGroup(row, request.db, request.caller);
    }
    const auto receiver = personNamed(request.db, textOf(row, "userObjId"), textOf(row, "fbUser"));
    if (!receiver) refuse(CloudError::NotFound, "There is no such receiver.");
    // Before the row is written out, which takes long for a large one.
    requireOwnRoom(request.db, receiver->id, request.caller.id, 0);
    const std::string text = row.dump();
    if (text.size() > kLargestKept) refuse(CloudError::Forbidden, "The row is too large.");
    makeRoom(request.db, receiver->id, request.caller.id, text.size());
    Query(request.db,
          "INSERT INTO recent_vesks (receiver, sender, anonymous, live_request, row, bytes, object_id) "
          "VALUES (?, ?, ?, ?, ?, ?, ?)",
          receiver->id, request.caller.id, anonymous, isLiveRequest(row), text,
          static_cast<int64_t>(text.size()), textOf(created, "objectId"))
        .run();
    keepWhileWaiting(request.db, request.db.getLastInsertRowid(), request.caller.id,
                     photoNamesIn(row["veskmail"]));
    return jsonResponse(created, 201);
}

/// A row that a reply hands out.
struct TakenRow {
    int64_t position;
    std::string sender;
    int64_t bytes;
};

/// Rows come in these sizes, the smaller first, so that on a slow link a friend's call or short veskmail does
/// not wait behind strangers' long ones; each size comes oldest first. A phone files them by `createdAt`.
int sizeClassOf(const TakenRow& row) {
    constexpr int64_t kSmall = 64 << 10, kMiddling = 1 << 20;
    return row.bytes <= kSmall ? 0 : row.bytes <= kMiddling ? 1 : 2;
}

/// Senders take turns, each with their oldest row still waiting, until the reply is full; a sender whose next
/// row does not fit waits for the next fetch with the rest of theirs. So a friend's row comes with the first
/// fetch however much others have left.
std::vector<TakenRow> chooseRows(Database& db, const std::string& receiver, size_t room) {
    std::vector<std::deque<TakenRow>> senders;
    std::map<std::string, size_t> turnOf;
    Query waiting(db, "SELECT position, sender, bytes FROM recent_vesks WHERE receiver = ? ORDER BY position",
                  receiver);
    while (waiting.next()) {
        const auto [turn, isNew] = turnOf.try_emplace(waiting.text(1), senders.size());
        if (isNew) senders.emplace_back();
        senders[turn->second].push_back({waiting.number(0), waiting.text(1), waiting.number(2)});
    }
    std::vector<TakenRow> chosen;
    size_t size = 0;
    for (bool anyTaken = true; anyTaken;) {
        anyTaken = false;
        for (std::deque<TakenRow>& rows : senders) {
            if (rows.empty()) continue;
            const size_t grown = size + (chosen.empty() ? 0 : 1) + static_cast<size_t>(rows.front().bytes);
            if (grown > room) {
                rows.clear();
                continue;
            }
            size = grown;
            chosen.push_back(std::move(rows.front()));
            rows.pop_front();
            anyTaken = true;
        }
    }
    std::ranges::sort(chosen, {},
                      [](const TakenRow& row) { return std::pair(sizeClassOf(row), row.position); });
    return chosen;
}

/// The phone has the rows named safe in its documents, so they go, and the photos of their veskmails wait
/// a while for them to be played. A name of a row that is not the caller's, or that has gone, does nothing.
void forgetFiled(Database& db, const std::string& receiver, const Json& filed, Time now) {
    if (!filed.is_array()) return;
    const int64_t playBy = unixSeconds(now + kHandedOutPhotoLifetime);
    // No more can wait, so the rest name nothing, and are not looked for.
    const size_t names = std::min(filed.size(), static_cast<size_t>(kMostNamed));
    for (const Json& name : std::span(filed.get_ref<const Json::array_t&>()).first(names)) {
        if (!name.is_string()) continue;
        Query found(db, "SELECT position FROM recent_vesks WHERE receiver = ? AND object_id = ?", receiver,
                    name.get<std::string>());
        if (!found.next()) continue;
        const int64_t position = found.number(0);
        handOutPhotosOf(db, position, playBy);
        Query(db, "DELETE FROM recent_vesks WHERE position = ?", position).run();
    }
}

/// The rows of one reply, and how far the reading of them has got. Once the reply has begun, only the disk
/// thread touches it.
struct RowsReading {
    std::vector<TakenRow> rows;
    size_t next = 0;     ///< the row under way, or the next
    size_t offset = 0;   ///< of its text, what has gone
    bool begun = false;  ///< of the reply
    bool inRow = false;  ///< the row under way has begun
    size_t handed = 0;   ///< rows begun
    bool ended = false;

    /// The next `most` bytes or so of the reply, each row's text read from where it is kept, a piece of it
    /// at a time. A row that has gone meanwhile, filed by another fetch or dropped to make room, is left
    /// out; one that goes while it is under way leaves the reply cut short, which its reader sees, keeping
    /// the rows that came whole. Empty once the reply has ended.
    std::string readOn(Database& db, size_t most) {
        std::string piece = begun ? "" : std::string(kReplyStart);
        begun = true;
        while (!ended && piece.size() < most) {
            if (next == rows.size()) {
                piece += kReplyEnd;
                ended = true;
                break;
            }
            const auto text = StoredValue::open(db, "recent_vesks", "row", rows[next].position);
            if (!text) {
                if (inRow) throw std::runtime_error("A row went while it was handed out.");
                ++next;
                continue;
            }
            if (!inRow && handed++ > 0) piece += ',';
            inRow = true;
            const size_t length = std::min(most - std::min(most, piece.size()), text->size() - offset);
            text->appendPiece(offset, length, piece);
            offset += length;
            if (offset == text->size()) {
                ++next;
                offset = 0;
                inRow = false;
            }
        }
        return piece;
    }
};

/// The rows are chosen, within what a phone takes, in the request's own transaction; their texts go out as
/// the reader takes them.
Response replyFor(Database& db, Store& store, const std::string& receiver) {
    const size_t framing = kReplyStart.size() + kReplyEnd.size();
    const auto reading = std::make_shared<RowsReading>();
    reading->rows = chooseRows(db, receiver, kLargestFetch - framing);
    return replyInPieces(store, db, reading);
}

/// A row waits until its receiver's phone names it as filed, so a reply that is lost on the way, cut short
/// or never written to the phone's documents loses nothing: its rows come again with the next fetch.
Response getveskesio(UserRequest& request) {
    forgetFiled(request.db, request.caller.id, memberOf(request.body(), "filed"), request.call.arrival());
    return replyFor(request.db, request.context.store, request.caller.id);
}

/// Removes the requests that a partner made openly. Touching their anonymous ones would give them away.
void removeRequestsFrom(const std::string& partner, UserRequest& request) {
    Query(request.db,
          "DELETE FROM recent_vesks WHERE receiver = ? AND sender = ? AND live_request AND NOT anonymous",
          request.caller.id, partner)
        .run();
}

/// The caller has accepted a request.
Json deleterecentrt(UserRequest& request, const Json& parameters) {
    const std::string id = textOf(parameters, "fromObjId");
    const std::string tag = textOf(parameters, "fromFbUser");
    if (id == kAnonymousId || tag == kAnonymousTag) {
        // Such a row names nobody, but its private channel tells it from other secret callers' requests.
        Query(request.db, R"sql(
            DELETE FROM recent_vesks WHERE receiver = ? AND live_request AND anonymous
                AND json_extract(row, '$.fromUsername') = ?)sql",
              request.caller.id, textOf(parameters, "fromUsername"))
            .run();
    } else if (const auto partner = personNamed(request.db, id, tag)) {
        removeRequestsFrom(partner->id, request);
    }
    return "OK";
}

/// The partner turned live while the caller was recording, so neither has missed the other.
Json deleterecent(UserRequest& request, const Json& parameters) {
    if (const auto partner = Users(request.db).withTag(textOf(parameters, "fromFbUser"))) {
        removeRequestsFrom(partner->id, request);
        Query(request.db, "DELETE FROM recent_vesks WHERE receiver = ? AND sender = ? AND live_request",
              partner->id, request.caller.id)
            .run();
    }
    return "OK";
}

}  // namespace

void addRecentVesks(CloudApi& api) {
    api.signedIn("POST", "/classes/RecentVesk", createRow, kLargestRow, nullptr,
                 {CloudApi::Body::LargeJson, {kReceiverNames, "veskmail", admitRow}});
    api.signedIn("POST", "/functions/getveskesio", getveskesio);
    api.function("deleterecentrt", deleterecentrt);
    api.function("deleterecent", deleterecent);
}

}  // namespace quimbly::server
