#pragma once

#include "engine/device/device.h"

class QWidget;

namespace quimbly {

/// The machine's camera, or where it has none, a picture file of the user's choice. Neither blocks.
class QtCamera final : public Camera {
public:
    explicit QtCamera(QWidget& window) : window_(window) {}

    void takePhoto(std::function<void(PictureRef)> done) override;

private:
    QWidget& window_;
};

}  // namespace quimbly
