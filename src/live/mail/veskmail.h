#pragma once

#include "core/context.h"

namespace quimbly::live {

/// A finished recording, with all that is needed to send it long after its screen has gone.
struct Veskmail {
    struct Copy {
        Person to;
        std::vector<MailEvent> moves;
    };

    std::vector<Copy> copies;
    /// Made for a list of people, however short; the question then names them.
    bool forSeveral = false;
    std::optional<GroupRef> group;
    bool anonymous = false;
    std::string stChannel;
    /// Who recorded it; only they can send it. Taken when it is first offered.
    std::string sender;
};

/// Asks whether to send the veskmail and, if so, sends it. When some copies do not arrive, the user is told
/// and asked again for those; if the sender's session has ended meanwhile, once they are signed in again.
/// `answered` learns the first answer.
void askToSend(Context& app, Veskmail mail, std::function<void(bool sending)> answered = {});

}  // namespace quimbly::live
