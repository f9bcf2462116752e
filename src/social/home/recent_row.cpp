#include "social/home/recent_row.h"

#include "core/dates.h"
#include "core/names.h"
#include "core/widgets/avatar.h"
#include "social/widgets/list_parts.h"

namespace quimbly::social {
namespace {

constexpr double rH = Dim::rH;

void addPicture(const Group& row, const RecentEntry& entry, double width) {
    const Person person = entry.person();
    File picture = FileHandling::pictureOf(person);
    if (entry.entrytype == EntryType::Group) picture = "images/icontgrow.png";
    if (person.isAnonymous()) picture = "images/userst.png";
    if (person.isApp()) picture = "images/appavatar.png";
    addAvatar(row, {rH / 2, rH / 2}, picture, person.first, person.full,
              {.size = 0.8 * rH, .radius = 0.36 * rH, .fontSize = width / 12});
}

Colour titleColour(const RecentEntry& entry) {
    if (entry.person().isApp()) return kGreen;
    switch (entry.entrytype) {
        case EntryType::Missed: return {255, 0, 0};
        case EntryType::ContactRequest: return {255, 138, 0};
        case EntryType::ContactConfirmed: return kGreen;
        default: return kBlack;
    }
}

const char* blinkingDot(MailState state) {
    switch (state) {
        case MailState::GroupNew: return "images/indblpurple.png";
        case MailState::Joined: return "images/indblgreen.png";
        case MailState::Invited: return "images/indblorange.png";
        default: return nullptr;
    }
}

/// Returns the x from which the markers take up the row.
double addMarker(const Group& row, const RecentEntry& entry, double width) {
    const double size = 0.6 * rH;
    const Point centre{width - 0.4 * rH, rH / 2};
    if (entry.entrytype == EntryType::ContactRequest) {
        row.addImage("images/indcr.png", centre, square(size));
    } else if (entry.entrytype == EntryType::ContactConfirmed) {
        row.addImage("images/indcc.png", centre, square(size));
    } else if (entry.entrytype == EntryType::Group) {
        const bool opens = entry.tmhandled != MailState::Invited;
        if (opens) row.addImage("images/mrightgreen.png", {width - 0.2 * rH, centre.y}, square(size));
        if (const char* dot = blinkingDot(entry.tmhandled)) {
            row.addSprite(dot, opens ? Point{width - 0.55 * rH, centre.y} : centre, square(0.3 * rH), 1200ms);
        }
    } else if (entry.tmhandled == MailState::New) {
        addNewVeskmailMarker(row, centre, size);
    } else if (entry.tmhandled == MailState::Played) {
        row.addImage("images/icontmold.png", centre, square(size));
    } else {
        return width - 8;
    }
    return centre.x - size / 2 - 2;
}

}  // namespace

void drawRecentRow(const Context& app, const Group& row, const RecentEntry& entry) {
    const double width = app.dim.xB;
    const Person person = entry.person();
    addPicture(row, entry, width);
    const double room = addMarker(row, entry, width) - rH;
    const auto addLine = [&](const std::string& words, double height, double size, Colour colour) {
        row.addText(words, {rH, height * rH},
                    {.size = size, .colour = colour, .align = Align::Left, .fit = room});
    };

    addLine(person.isAnonymous() ? app.tr(text::tTSecretVesk) : cutAfterBytes(entry.fullname, 23), 0.25,
            width / 20, titleColour(entry));
    if (entry.username != kNone &&
        (entry.ltype == LoginType::Email || entry.tmhandled == MailState::Invited)) {
        addLine("(" + cutAfterBytes(entry.username, 35) + ")", 0.5, width / 24, Colour::grey(0.4));
    }
    addLine(person.isApp() ? app.tr(text::tTQBM)
                           : relativeTime(entry.veskseconds, app.state.serverTime, app.state.langnr),
            0.75, width / 20, Colour::grey(0.7));
}

}  // namespace quimbly::social
