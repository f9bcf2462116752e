#pragma once

#include <optional>
#include <vector>

#include "clients/push_inbox.h"
#include "core/records/recents.h"

namespace quimbly {

struct Context;

/// Calls for a live vesk, whether they come by push or are found among the missed rows: one alert at a time,
/// and the way from its first button to the live screen.
class Incoming {
public:
    explicit Incoming(Context& app) : app_(app) {}

    /// Takes the device's push token, and handles notifications for the rest of the run.
    void registerForPush();
    void handleNotification(const Notification& notification);

    /// Rings for a fetched request, which is filed as missed when it is declined. `answered` runs once either
    /// button has done its part.
    void ringFetched(const RecentEntry& request, Callback answered = {});
    /// Takes a fetched request for the call that is ringing or accepted: the alert files it as missed if it
    /// is declined, and an accepted call leaves nothing to file. Returns false for any other caller.
    bool takeOver(const RecentEntry& request);
    /// Whether this person's call rang by push and was declined so lately that its row may still be fresh,
    /// counted from their last push.
    bool wasDeclined(const Person& caller) const;

private:
    /// Whether this person's call is ringing, or has been accepted and is on show or on its way there.
    bool isHandling(const Person& caller) const;
    /// `accepted` runs, once somebody is signed in, unless the live screen is on show already.
    void ring(const Person& caller, std::string message, Callback accepted, Callback declined,
              Callback answered = {});
    void accept(Person caller, const Callback& accepted);
    void clearBadge();

    struct Declined {
        Person caller;
        /// The last push of theirs, which rang or was let pass.
        UnixTime at;
    };
    /// The entry of a caller who is declined still, if any.
    std::vector<Declined>::iterator declinedEntry(const Person& caller);

    Context& app_;
    Person ringing_;
    /// Rows of the ringing call that were fetched while it rang.
    std::vector<RecentEntry> ringingRows_;
    /// Newest last, and only as many as rang lately.
    std::vector<Declined> declined_;
};

}  // namespace quimbly
