#pragma once

#include <map>

#include "core/help_tips.h"
#include "engine/display/group.h"

namespace quimbly {

struct Context;

/// The tips that explain a screen on its first visits. Each is shown once on a device.
class Help {
public:
    explicit Help(Context& app) : app_(app) {}

    /// Shows the next tip of `currentscene`, if the flag of `screen` is still set; the flag falls when no tip
    /// is left.
    void offer(std::string_view screen);

    bool helpOnScreen() const { return static_cast<bool>(overlay_); }
    /// Has a tip on show close within half a second.
    void dismiss() { helpForceRemove_ = helpOnScreen(); }

    /// By screen: whether it still asks for tips in this run.
    std::map<std::string_view, bool> state{
        {"veskopen", true},     {"veskactive", true}, {"veskinitiate", false}, {"veskfbfriends", true},
        {"veskprofile", true},  {"veskreg", true},    {"vesklogin", false},    {"vesklogreg", true},
        {"veskresetpwd", true}, {"vesktbfavs", true}, {"veskgroups", true}};

private:
    bool helpToShow(const std::string& module);
    void draw(const HelpItem& tip, bool offersNext);
    void drawMarker(const HelpItem& tip);
    void remove();

    Context& app_;
    Group overlay_;
    bool helpForceRemove_ = false;
};

}  // namespace quimbly
