#include "account/profile/profile_photo.h"

#include <spdlog/spdlog.h>

#include "core/photo.h"

namespace quimbly::account {
namespace {

constexpr double kScaledSide = 70;
constexpr double kSide = 50;
constexpr double kQuality = 0.1;

void upload(Context& app, PictureRef taken, std::function<void(std::string)> uploaded) {
    const PictureRef photo = cropPhoto(app.engine, std::move(taken), kScaledSide, kSide);
    const std::string jpeg = app.device.graphics.encodeJpeg(*photo, square(kSide), kQuality);
    const std::string name = pictureName(app.state.me.person());
    for (const Folder folder : {Folder::Documents, Folder::Caches})
        app.device.files.write({folder, name}, jpeg);

    app.fileServer.uploadJpeg(name, jpeg,
                              app.user.guard([&app, name, uploaded](const std::optional<std::string>& path) {
                                  if (!path) return;
                                  app.fileServer.rename(*path, name);
                                  uploaded(*path);
                              }));
}

}  // namespace

void doPicture(Context& app, const Lifetime& visit, std::function<void(std::string)> uploaded) {
    auto deliver = [&app, screen = visit.token(), uploaded = std::move(uploaded)](std::string path) {
        if (!screen.expired()) return uploaded(std::move(path));
        UserSettings settings = app.state.uSet;
        settings.myPic = std::move(path);
        app.loadsave.saveProfile(std::move(settings));
    };
    app.device.camera.takePhoto(app.user.guard([&app, deliver = std::move(deliver)](PictureRef taken) {
        taken ? upload(app, std::move(taken), deliver) : spdlog::info("NO PICTURE");
    }));
}

}  // namespace quimbly::account
