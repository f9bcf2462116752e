#include "social/home/recent_row.h"

#include "core/dates.h"
#include "core/names.h"
#include "social/widgets/person_row.h"

namespace quimbly::social {
namespace {

/// Fetches a person's picture that is missing, now that the row is in view.
File pictureOf(Context& app, const RecentEntry& entry) {
    const Person person = entry.person();
    if (person.isApp()) return "images/appavatar.png";
    if (person.isAnonymous()) return "images/userst.png";
    if (entry.entrytype == EntryType::Group) return "images/icontgrow.png";
    return app.filehandling.getFilepath(person);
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

void addGroupMarker(const Group& view, Point centre, MailState state) {
    const bool opens = state != MailState::Invited;
    if (opens) view.addImage("images/mrightgreen.png", centre + Point{16, 0}, square(0.6 * Dim::rH));
    if (const char* dot = blinkingDot(state)) {
        view.addSprite(dot, opens ? centre - Point{12, 0} : centre, square(0.3 * Dim::rH), 1200ms);
    }
}

}  // namespace

void drawRecentRow(Context& app, const Group& view, const RecentEntry& entry) {
    const Person person = entry.person();
    PersonRow row(view, {app.dim.xB, Dim::rH});
    row.addAvatar(pictureOf(app, entry), person, 0.8, 0.36);

    if (entry.entrytype == EntryType::ContactRequest) {
        row.addMarker("images/indcr.png", 0.6);
    } else if (entry.entrytype == EntryType::ContactConfirmed) {
        row.addMarker("images/indcc.png", 0.6);
    } else if (entry.entrytype == EntryType::Group) {
        addGroupMarker(view, row.reserveMarker(0.6), entry.tmhandled);
    } else if (entry.tmhandled == MailState::New) {
        row.addNewVeskmailMarker();
    } else if (entry.tmhandled == MailState::Played) {
        row.addMarker("images/icontmold.png", 0.6);
    }

    row.addLines({
        .title = person.isAnonymous() ? app.tr(text::tTSecretVesk) : cutAfterBytes(entry.fullname, 23),
        .titleColour = titleColour(entry),
        .username = entry.tmhandled == MailState::Invited ? entry.username : shownUsername(person),
        .footer = person.isApp() ? app.tr(text::tTQBM)
                                 : relativeTime(entry.veskseconds, app.state.serverTime, app.state.langnr),
    });
}

}  // namespace quimbly::social
