#pragma once

#include "live/menus/menus.h"
#include "live/photo/photos.h"

namespace quimbly::live {

/// From the choice of a mask, by way of the camera and the cloud's file store, to a photo on both screens.
class PhotoMenu {
public:
    PhotoMenu(Vesk& vesk, Menus& menus, Photos& photos);

private:
    void build(const Group& contents);
    void choosePhotoMask(int mask);
    void doPicture(const PictureRef& picture, int mask);
    /// The middle of the picture as a JPEG.
    std::string crop(const PictureRef& picture) const;
    void animateSending(Callback done) const;
    void upload(const std::string& name, const std::string& jpeg, int mask);
    /// Tells the audience that the camera is closed, and where the photo is. In a veskmail for several people
    /// the replies are counted, and each goes to the recipient of its number.
    void passOn(const CloudReply& reply, int mask, const std::string& stored, int replies);

    Vesk& vesk_;
    Menus& menus_;
    Photos& photos_;
};

}  // namespace quimbly::live
