#pragma once

#include <memory>
#include <string>

#include "server/base/exchange.h"

namespace quimbly::server {

/// Keeps the guessing of passwords slow, and decides before any password is hashed: an account with ten
/// failed logins in the last quarter of an hour is not tried again until the first of them is older, nor is
/// an address with fifty. A login under way counts as failed until it has not, so that a burst cannot slip
/// past; but only a wrong password counts once it has ended, never a login that was refused, given up or
/// hung up on, as those say nothing of the password. The right password forgets the failures of its account,
/// and so does a new one.
class LoginLimits {
public:
    class Attempt;

    LoginLimits();

    /// A login from the call's sender. Refuses it when that address may not try now.
    std::shared_ptr<Attempt> start(const Exchange& call);

    /// For a user who has chosen a new password.
    void forgive(const std::string& userId);

private:
    struct Counts;
    std::shared_ptr<Counts> counts_;
};

/// Counts as failed if it `failed`, once the last copy has gone; that is on the router's thread.
class LoginLimits::Attempt {
public:
    Attempt(std::shared_ptr<Counts> counts, std::string sender, Time arrival);
    ~Attempt();
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    /// Refuses the login when this account may not be tried now.
    void isFor(const std::string& userId);
    void succeeded() { outcome_ = Outcome::Succeeded; }
    /// The password was wrong, or the name nobody's.
    void failed() { outcome_ = Outcome::Failed; }

private:
    std::shared_ptr<Counts> counts_;
    std::string sender_, account_;
    Time arrival_;
    enum class Outcome { Unknown, Succeeded, Failed } outcome_ = Outcome::Unknown;
};

}  // namespace quimbly::server
