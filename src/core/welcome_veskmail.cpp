/*
 * Turns the drawing into touch events 50 ms apart, stroke after stroke.
 */
#include "core/welcome_veskmail.h"

#include <fmt/core.h>

#include "core/welcome_drawing.h"

namespace quimbly {

std::vector<MailEvent> welcomeVeskmail() {
    constexpr int kStepMillis = 50;
    std::vector<MailEvent> events;
    const auto record = [&](std::string id, std::string x, std::string y, std::string action) {
        const auto time = static_cast<int64_t>(events.size()) * kStepMillis;
        events.push_back({std::move(id), std::move(x), std::move(y), std::move(action), "0", time});
    };

    for (const WelcomeStroke& stroke : welcomeDrawing()) {
        // The event count gives each stroke an id of its own: 1, then 70 after the 69 events of
        // the first stroke.
        const std::string finger = std::to_string(events.size() + 1);
        std::string x, y, line;
        for (const auto& point : stroke.points) {
            x = fmt::format("{:.4g}", point[0]);
            y = fmt::format("{:.4g}", point[1]);
            // Comes before `line` grows, as an empty `line` marks the first point.
            record(finger, x, y, line.empty() ? "B" : "M");
            line += (line.empty() ? "" : "*") + x + "*" + y;
        }
        // Here the id field carries the whole line, x the colour and y the width.
        record(line, std::to_string(stroke.colour), std::to_string(stroke.width), "DL");
        record(finger, x, y, "E");
    }
    return events;
}

}  // namespace quimbly
