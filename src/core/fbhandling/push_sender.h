#pragma once

#include <functional>

#include "core/records/recents.h"

namespace quimbly {

struct Context;

enum class PushType {
    Live,
    SecretLive,
    ContactRequest,
    ContactConfirmed,
    Mail,
    SecretMail,
    Invitation,
    Joined
};

/// An event that the user causes for somebody else.
struct Push {
    PushType type;
    /// Its first name is how the receiver is addressed.
    Person to;
    /// Of the notification. The secret kinds have a text of their own.
    std::string text;
    /// The recording of a veskmail.
    std::vector<MailEvent> moves;
    /// The group in which it happens.
    std::optional<GroupRef> group;
    /// For the secret kinds: the private channel's number.
    std::string stChannel = kNoId;
};

/// Every event leaves the phone twice: as a push that wakes the receiver, and then as a `RecentVesk` row for
/// the receiver to fetch.
class PushSender {
public:
    using Handler = std::function<void(bool accepted)>;

    explicit PushSender(Context& app) : app_(app) {}

    /// `done`, if given, learns whether both were accepted. It is dropped at a logout.
    void sendPN(Push push, Handler done = {});

private:
    RecentVesk rowFor(Push push) const;
    void createRecent(RecentVesk row, Handler done);

    Context& app_;
};

}  // namespace quimbly
