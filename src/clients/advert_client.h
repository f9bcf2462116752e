#pragma once

#include <string>

#include "engine/timers.h"

namespace quimbly {

/// The advert banner. The advert network serves through its phone kit only, so on a desktop every attempt
/// to show the banner ends in the failure report.
class AdvertClient {
public:
    using FailureHandler = std::function<void(const std::string& reason)>;

    AdvertClient(Timers& timers, std::string advertUnit, FailureHandler failed)
        : timers_(timers), advertUnit_(std::move(advertUnit)), failed_(std::move(failed)) {}

    void show() {
        hide();
        loading_ = timers_.systemAfter(0ms, [this] {
            failed_(advertUnit_.empty() ? "no advert unit is set" : "this device cannot show adverts");
        });
    }
    void hide() { loading_.cancel(); }

private:
    Timers& timers_;
    std::string advertUnit_;
    FailureHandler failed_;
    Timer loading_;
};

}  // namespace quimbly
