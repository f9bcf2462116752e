#pragma once

#include "core/context.h"

namespace quimbly::social {

/// How the rows of the favourites screen look, and how high they are.
class SnippetRows {
public:
    explicit SnippetRows(const Context& app) : app_(app) {}

    double rowH() const { return (app_.dim.yB - Dim::baseHeight) / 5; }
    double hdrH() const { return app_.dim.caH / 6; }
    double promptH() const { return 0.6 * rowH(); }

    void drawHeader(const Group& row) const;
    void drawFavourite(const Group& row, const TbFavEntry& favourite) const;
    void drawInstruction(const Group& row) const;
    void drawResult(const Group& row, const TrackEntry& track, bool isFav) const;

private:
    void drawSnippet(const Group& row, const TbFavEntry& snippet, const File& cover, const std::string& note,
                     const std::optional<File>& icon) const;
    void addLine(const Group& row, std::string_view words, double height, TextStyle style) const;

    const Context& app_;
};

/// A music source's name and symbol, three times as wide as it is high.
Image addSourceLogo(const Group& parent, int src, Point centre, double width);

}  // namespace quimbly::social
