#pragma once

#include <QCache>
#include <QObject>
#include <QThreadPool>

#include "engine/device/graphics.h"

namespace quimbly {

/// Needs a `QGuiApplication`, but no window. Pictures from outside are decoded on threads of its own.
class QtGraphics final : public Graphics {
public:
    QtGraphics(const Files& files, double pixelsPerUnit);
    /// Waits for the decoding under way.
    ~QtGraphics() override;

    /// The screen's resolution decides which resources are loaded from now on, and how fine a capture is.
    void setPixelsPerUnit(double pixelsPerUnit) { pixelsPerUnit_ = pixelsPerUnit; }

    PictureRef load(const File& file) override;
    void decode(const File& file, std::string bytes, std::function<void(PictureRef)> done) override;
    Size measure(const TextShape& text) override;
    PictureRef capture(const Node& node, Box region) override;
    std::string encodeJpeg(const Picture& picture, Size pixels, double quality) override;

private:
    PictureRef loadResource(const std::string& name, int density);
    PictureRef keep(const QString& key, PictureRef picture);

    const Files& files_;
    double pixelsPerUnit_;
    QCache<QString, PictureRef> decoded_;
    /// Where the decoded pictures are handed over, on the thread that made this.
    QObject receiver_;
    QThreadPool decoders_;
};

}  // namespace quimbly
