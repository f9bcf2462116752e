#pragma once

#include <gmock/gmock.h>

#include "engine/util/json.h"
#include "live/protocol/message.h"
#include "world/world.h"

namespace quimbly::live {

using namespace sim;
using namespace testing;

inline constexpr const char* kOwnFinger = "images/finger1.png";
inline constexpr const char* kPartnerFinger = "images/finger2.png";
inline constexpr const char* kWaitingSymbol = "images/icons/connect.png";

MATCHER_P2(StartsAt, x, y, "") {
    return arg.points.front() == Point{static_cast<double>(x), static_cast<double>(y)};
}

/// The messages that a phone has published since its log was last cleared.
inline std::vector<IncomingMessage> published(const Phone& phone) {
    std::vector<IncomingMessage> messages;
    for (const HttpRequest& request : phone.link.sentTo("/publish/")) {
        messages.push_back(IncomingMessage::parse(parseJson(request.body)).value());
    }
    return messages;
}

/// Their elements of one kind.
inline std::vector<Element> published(const Phone& phone, Action action) {
    std::vector<Element> elements;
    for (const IncomingMessage& message : published(phone)) {
        for (const Element& element : message.elements) {
            if (element.action == action) elements.push_back(element);
        }
    }
    return elements;
}

/// Two phones in a live vesk, one of which can be made to say what no real phone would.
class LiveVesk : public Test {
protected:
    LiveVesk() {
        world.liveVesk(ada, bram);
        ada.link.sent.clear();
        bram.link.sent.clear();
    }

    /// Publishes to Bram in Ada's name. After this he no longer hears the real Ada, whose numbers are lower.
    void forge(const std::string& fields) {
        publish({{"msgtype", "L"},
                 {"nrleds", 1'000'000},
                 {"ledsarray", "{" + fields + "}"},
                 {"msgnr", ++msgnr_}});
    }

    void publish(const Json& message) {
        ada.app().connection.publish("FROM" + ada.state().me.fb_user_id + "TO" + bram.state().me.fb_user_id,
                                     message);
        world.run(20ms);
    }

    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& bram = world.socialUser(kBram);

private:
    int msgnr_ = 1000;
};

}  // namespace quimbly::live
