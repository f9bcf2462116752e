#pragma once

#include <list>

#include "world/hosted_server.h"
#include "world/phone.h"

namespace quimbly::sim {

/// The demo server's sample people, who are all friends of each other.
inline constexpr const char* kAda = "Ada Lindqvist";
inline constexpr const char* kBram = "Bram de Vries";
inline constexpr const char* kCarmen = "Carmen Ortega";

/// Real phones and the real server's router in one process, on one virtual clock. The seed decides all that
/// is left to chance. Set QUIMBLY_LOG to see the log.
class World {
public:
    static constexpr const char* kPassword = "correct horse";

    explicit World(uint64_t seed = 1);

    /// A new phone, on the sign-in choice.
    Phone& addPhone(const PhoneOptions& options = {});
    /// A new phone on the home screen, signed in as one of the sample people.
    Phone& socialUser(std::string_view name, const PhoneOptions& options = {});
    /// A new phone on the home screen, signed in to a new account whose user name is the first name in lower
    /// case, whose address is that name at example.org, and whose password is `kPassword`.
    Phone& emailUser(const std::string& first, const std::string& last, const PhoneOptions& options = {});

    struct Vesk {
        Phone& caller;
        Phone& callee;
    };
    /// Ada has called Bram; both are live, and the intro is over.
    Vesk liveVesk();
    /// The same for two phones that are signed in.
    Vesk liveVesk(Phone& caller, Phone& callee);

    void run(Uptime duration) { loop.run(duration); }
    /// Returns whether the condition came true in time.
    bool runUntil(const std::function<bool()>& condition, Uptime limit = 10s);

    EventLoop loop;
    HostedServer server;

private:
    void settleAtHome(Phone& phone);

    Random random_;
    std::list<Phone> phones_;
};

}  // namespace quimbly::sim
