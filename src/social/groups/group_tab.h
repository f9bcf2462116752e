#pragma once

#include "core/context.h"
#include "engine/widgets/list_view.h"

namespace quimbly::social {

/// In the order of their buttons.
enum class Tab { Activity, Participants, Contacts };

/// One of the group screen's lists: a header, and below it the tab's own entries, counted from 0.
class GroupTab {
public:
    /// What the screen lends its tabs.
    struct Host {
        Context& app;
        const Lifetime& visit;
        ListView& list;
        std::function<void(Tab)> show;
    };

    GroupTab(const Host& host, const Phrase& header, double rowHeight)
        : host_(host), app_(host.app), header_(header), rowSize_{host.app.dim.xB, rowHeight} {}
    virtual ~GroupTab() = default;

    /// Fills the list, now or later. `shown` ends when the list is built again or the screen is left.
    virtual void build(const Scope& shown) = 0;
    void draw(size_t row, const Group& view) const;
    void handle(const RowEvent& event);

protected:
    using Gesture = RowEvent::Kind;

    /// Replaces the list's rows by the header and that many entries.
    void showEntries(size_t count);
    const GroupRef& group() const { return app_.state.groups.tgActive; }

    virtual void drawEntry(size_t entry, const Group& view) const = 0;
    virtual void onHeader(Gesture gesture) = 0;
    virtual void onEntry(Gesture gesture, size_t entry) = 0;
    virtual void belowRows(Gesture gesture) = 0;

    /// A row's name and picture, as all tabs show them.
    static std::string titleOf(const Person& person);
    /// Fetches a picture that is missing, now that its row is in view.
    std::optional<File> pictureOf(const Person& person) const;

    const Host& host_;
    Context& app_;
    const Phrase header_;
    const Size rowSize_;
};

}  // namespace quimbly::social
