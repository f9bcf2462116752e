/*
 * Declares the desktop's side of the engine's System interface, tied to one window that it refers
 * to but does not own. Destroying it deletes the sockets of unfinished probes, which then give no
 * answer.
 */
#pragma once

#include <QObject>

#include "engine/device/device.h"

namespace quimbly {

class PhoneWindow;

class DesktopSystem final : public System {
public:
    explicit DesktopSystem(PhoneWindow& window);

    void vibrate() override;
    int badge() const override { return badge_; }
    void setBadge(int count) override;
    void openUrl(const std::string& url) override;
    void composeSms(const std::string& body) override;

    bool hasNetwork() const override;
    void probe(const std::string& host, Millis timeout, std::function<void(bool)> done) override;

private:
    PhoneWindow& window_;
    int badge_ = 0;
    /// Owns the sockets of the probes under way.
    QObject probes_;
};

}  // namespace quimbly
