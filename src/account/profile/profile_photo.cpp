/*
 * Takes a photo, crops and encodes it, keeps it on the device and sends it to the file server. The
 * camera and the upload are tied to the user, so they outlast the screen, while the reports go to
 * the screen as long as its visit lasts. After that, a successful answer is saved into the profile
 * from here.
 */
#include "account/profile/profile_photo.h"

#include <spdlog/spdlog.h>

#include "core/photo.h"

namespace quimbly::account {
namespace {

constexpr double kScaledSide = 70;
constexpr double kSide = 50;
constexpr double kQuality = 0.1;

void upload(Context& app, PictureRef taken, std::function<void(std::optional<std::string>)> answered) {
    const PictureRef photo = cropPhoto(app.engine, std::move(taken), kScaledSide, kSide);
    const std::string jpeg = app.device.graphics.encodeJpeg(*photo, square(kSide), kQuality);
    const std::string name = pictureName(app.state.me.person());
    for (const Folder folder : {Folder::Documents, Folder::Caches})
        app.device.files.write({folder, name}, jpeg);

    app.fileServer.uploadJpeg(name, jpeg,
                              app.user.guard([&app, name, answered](const std::optional<std::string>& path) {
                                  if (path) app.fileServer.rename(*path, name);
                                  answered(path);
                              }));
}

}  // namespace

void doPicture(Context& app, const Lifetime& visit, PhotoReport report) {
    auto answered = [&app, screen = visit.token(), report](std::optional<std::string> path) {
        if (!screen.expired()) {
            if (path) report.uploaded(std::move(*path));
            // Comes after the path, so that a logout waiting for uploads to end finds the new
            // photo already in the edited profile. A failed upload is reported too, or that wait
            // would not end.
            if (report.uploading) report.uploading(false);
            return;
        }
        if (!path) return;
        // Copied when the answer arrives, so that changes saved during the upload are kept.
        UserSettings settings = app.state.uSet;
        settings.myPic = std::move(*path);
        app.loadsave.saveProfile(std::move(settings));
    };
    auto begun = visit.guard([report] {
        if (report.uploading) report.uploading(true);
    });
    app.device.camera.takePhoto(app.user.guard([&app, answered, begun](PictureRef taken) mutable {
        if (!taken) return spdlog::info("NO PICTURE");
        begun();
        upload(app, std::move(taken), answered);
    }));
}

}  // namespace quimbly::account
