#pragma once

#include <QString>
#include <future>
#include <map>

#include "engine/device/device.h"

namespace quimbly {

/// The desktop's keyring, with this run's secrets in front of it.
///
/// Where there is no keyring, QtKeychain can block for many seconds, so it works on a thread of its own. That
/// thread may never come back; a program that uses this class ends with `std::quick_exit`.
class Keychain final : public Credentials {
public:
    /// Entries belong to the profile at this path.
    explicit Keychain(QString profile);
    /// Gives the last writes time to arrive.
    ~Keychain() override;

    std::optional<std::string> read(const std::string& key) override;
    void write(const std::string& key, const std::string& secret) override;
    void remove(const std::string& key) override;

private:
    using Secret = std::optional<std::string>;

    template <class Job>
    std::future<Secret> run(const std::string& key, const std::string& secret = {});
    bool await(const std::future<Secret>& answer);

    QString profile_;
    std::map<std::string, Secret> known_;
    /// What is left of the time that the app may lose to a keyring that does not answer.
    Millis patience_ = 300ms;
    std::future<Secret> greeting_;
    std::future<Secret> lastChange_;
};

}  // namespace quimbly
