/*
 * Turns times into text, through strftime for dates and through a table of units for ages.
 */
#include "core/dates.h"

#include <algorithm>
#include <ctime>

#include "core/text.h"

namespace quimbly {
namespace {

std::string formatLocal(const char* format, std::time_t time) {
    std::tm local{};
    char text[64];
    // Empty when the time cannot be converted or the text outgrows the buffer.
    return localtime_r(&time, &local) ? std::string(text, std::strftime(text, sizeof text, format, &local))
                                      : "";
}

struct Unit {
    UnixTime seconds;
    UnixTime below;
    Phrase one, several;
};

constexpr Unit kUnits[] = {
    {1, 60, text::tM1Second, text::tMSeconds},
    {60, 3600, text::tM1Minute, text::tMMinutes},
    {3600, 86400, text::tM1Hour, text::tMHours},
    {86400, 7 * 86400, text::tM1Day, text::tMDays},
};

}  // namespace

std::string localDateAndTime(UnixTime time) {
    return formatLocal("%c", time);
}

std::string localYear(UnixTime time) {
    return formatLocal("%Y", time);
}

std::string relativeTime(UnixTime then, UnixTime now, Language language) {
    // An entry can be newer than the last reading of the server's clock.
    const UnixTime age = std::max<UnixTime>(now - then, 0);
    // The units run from small to large, so the first one whose limit lies above the age fits.
    for (const Unit& unit : kUnits) {
        if (age >= unit.below) continue;
        // Rounds to the nearest unit: 90 seconds give (90 + 30) / 60 = 2 minutes, 89 give 1.
        const UnixTime count = (age + unit.seconds / 2) / unit.seconds;
        return (count == 1 ? unit.one : unit.several).in(language, std::to_string(count));
    }
    return formatLocal("%d-%m-%Y", then);
}

}  // namespace quimbly
