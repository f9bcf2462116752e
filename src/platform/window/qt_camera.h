#pragma once

#include "engine/device/device.h"
#include "platform/window/phone_window.h"

namespace quimbly {

/// The machine's camera, or where it has none, a picture file of the user's choice. Neither blocks.
class QtCamera final : public Camera {
public:
    explicit QtCamera(PhoneWindow& window) : window_(window) {}

    void takePhoto(std::function<void(PictureRef)> done) override;

private:
    PhoneWindow& window_;
};

}  // namespace quimbly
