/*
 * Turns one event into a push request and a row that describes it, and sends them in that order.
 * sendPN builds the row first, derives the request from it, and stores the row once the answer to
 * the push allows it. A group event addressed to the user is stored without a push. The row gets
 * its time last, after the server has been asked for it, and `done` hears the outcome of the step
 * that ended the chain.
 */
#include "core/fbhandling/push_sender.h"

#include <spdlog/spdlog.h>

#include "core/context.h"
#include "core/records/record_json.h"
#include "engine/util/json.h"

namespace quimbly {
namespace {

using enum PushType;

bool isSecret(PushType type) {
    return type == SecretLive || type == SecretMail;
}

// Only a Mail looks at the group: with one it starts as GroupNew, without one as New, while a
// SecretMail is New either way. Both live kinds and both contact kinds fall through to None.
MailState mailStateOf(const Push& push) {
    switch (push.type) {
        case Mail: return push.group ? MailState::GroupNew : MailState::New;
        case SecretMail: return MailState::New;
        case Invitation: return MailState::Invited;
        case Joined: return MailState::Joined;
        default: return MailState::None;
    }
}

// A group wins over the type: an Invitation to group "g7" named "Chess" gives "g7", the separator
// and "Chess". Without a group, whatever is not a contact event carries the sender's name, which
// for the secret kinds is the title that rowFor passes in.
std::string messageOf(const Push& push, const std::string& senderName) {
    if (push.group) return push.group->id + RecentVesk::kGroupSeparator + push.group->name;
    if (push.type == ContactRequest) return RecentVesk::kContactRequest;
    if (push.type == ContactConfirmed) return RecentVesk::kContactConfirmed;
    return senderName;
}

/// All that it says of the sender is taken from the row, so that the two cannot differ in what they reveal.
Json pushRequest(PushType type, std::string text, const RecentVesk& row) {
    if (isSecret(type)) text = row.fullName;
    if (text.empty()) text = kNone;
    if (type == ContactRequest) text += "?";
    const char* const sound = type == Live || type == SecretLive ? "ta.mp3" : "tm.mp3";
    const Json pushPayload{{"fb", row.fromFbUser},
                           {"fi", row.fromObjId},
                           {"full", row.fullName},
                           {"first", row.firstName},
                           {"tofirst", row.toFirstName},
                           {"ttype", type == Live         ? "T"
                                     : type == SecretLive ? "S"
                                                          : "M"},
                           {"ft", toCode(loginTypeOf(row.fromFbUser))},
                           {"fu", row.fromUsername}};
    return {{"platform", {0, 1}},
            {"msg", text},
            {"sound", sound},
            {"badge", "+1"},
            {"tags", Json::array({row.fbUser})},
            {"payload", {{"alert", text}, {"sound", sound}, {"custom", pushPayload}}}};
}

}  // namespace

void PushSender::sendPN(Push push, Handler done) {
    // Read before the move below, after which `push` can no longer be relied on.
    const bool ownCopy = push.group && push.to.is(app_.state.me.person());
    const PushType type = push.type;
    const std::string text = push.text;
    RecentVesk row = rowFor(std::move(push));
    if (ownCopy) return createRecent(std::move(row), std::move(done));

    const Json request = pushRequest(type, text, row);
    app_.push.send(request, app_.user.guard([this, row = std::move(row), done](const HttpResponse& response) {
        // After a refusal the row can still reach the receiver. But a caller who is told of the failure will
        // send again, and must not have left a row already.
        if (done ? response.ok() : response.arrived()) return createRecent(row, done);
        spdlog::warn("A push could not be sent: status {}", response.status);
        if (done) done(false);
    }));
}

RecentVesk PushSender::rowFor(Push push) const {
    Person from = app_.state.me.person();
    if (isSecret(push.type)) {
        const std::string title =
            app_.tr(push.type == SecretLive ? text::tTSecretVesk : text::tTSecretVeskMail);
        // The whole person is replaced before any field is read, so no id or name of the user
        // enters a secret row. The private channel's number takes the place of the username and so
        // reaches the receiver as `fu`.
        from = {kAnonymousId, kAnonymousFbId, title, title, push.stChannel};
    }
    return {.userObjId = push.to.id,
            .fbUser = push.to.tag(),
            .fromObjId = from.id,
            .fromUsername = from.username,
            .fromFbUser = from.fbid,
            .firstName = from.first,
            .fullName = from.full,
            .message = messageOf(push, from.full),
            .toFirstName = push.to.first,
            .tmhandled = mailStateOf(push),
            .veskmail = std::move(push.moves)};
}

void PushSender::createRecent(RecentVesk row, Handler done) {
    app_.getServerTime(app_.user.guard([this, row = std::move(row), done = std::move(done)](bool) mutable {
        // The flag is ignored: the row is stored with whatever server time the state holds by
        // then.
        row.time = app_.state.serverTime;
        app_.cloud.createObject("RecentVesk", toJson(row), app_.user.guard([done](const CloudReply& reply) {
            if (done) done(reply.ok());
        }));
    }));
}

}  // namespace quimbly
