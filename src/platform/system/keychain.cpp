#include "platform/system/keychain.h"

#include <QThread>

#include <qt6keychain/keychain.h>
#include <spdlog/spdlog.h>

namespace quimbly {
namespace {

constexpr Millis kLongestFarewell = 2s;

/// An object on the one thread that QtKeychain is used from. Never destroyed, as that thread may be stuck.
QObject* worker() {
    static QObject* const object = [] {
        auto* thread = new QThread;
        auto* resident = new QObject;
        resident->moveToThread(thread);
        thread->start();
        return resident;
    }();
    return object;
}

}  // namespace

template <class Job>
std::future<Keychain::Secret> Keychain::run(const std::string& key, const std::string& secret) {
    const auto answer = std::make_shared<std::promise<Secret>>();
    auto result = answer->get_future();
    QMetaObject::invokeMethod(
        worker(), [answer, secret, entry = QString::fromStdString(key) + " of " + profile_] {
            // Jobs run in the order in which they are started, and delete themselves.
            auto* job = new Job("Quimbly");
            job->setInsecureFallback(false);
            job->setKey(entry);
            if constexpr (std::is_same_v<Job, QKeychain::WritePasswordJob>)
                job->setTextData(QString::fromStdString(secret));
            QObject::connect(job, &QKeychain::Job::finished, [job, answer] {
                Secret found;
                if constexpr (std::is_same_v<Job, QKeychain::ReadPasswordJob>) {
                    if (!job->error()) found = job->textData().toStdString();
                } else if constexpr (std::is_same_v<Job, QKeychain::WritePasswordJob>) {
                    if (job->error())
                        spdlog::info("The password lasts for this run: {}", job->errorString().toStdString());
                }
                answer->set_value(std::move(found));
            });
            job->start();
        });
    return result;
}

// The first job finds and wakes the keyring, which is best done while the window is still being made.
Keychain::Keychain(QString profile)
    : profile_(std::move(profile)), greeting_(run<QKeychain::ReadPasswordJob>("greeting")) {}

Keychain::~Keychain() {
    if (lastChange_.valid() && await(greeting_)) lastChange_.wait_for(kLongestFarewell);
}

std::optional<std::string> Keychain::read(const std::string& key) {
    if (const auto found = known_.find(key); found != known_.end()) return found->second;
    auto answer = run<QKeychain::ReadPasswordJob>(key);
    return await(answer) ? known_[key] = answer.get() : std::nullopt;
}

void Keychain::write(const std::string& key, const std::string& secret) {
    known_[key] = secret;
    lastChange_ = run<QKeychain::WritePasswordJob>(key, secret);
}

void Keychain::remove(const std::string& key) {
    known_[key] = std::nullopt;
    lastChange_ = run<QKeychain::DeletePasswordJob>(key);
}

bool Keychain::await(const std::future<Secret>& answer) {
    if (answer.wait_for(patience_) == std::future_status::ready) return true;
    patience_ = 0ms;
    return false;
}

}  // namespace quimbly
