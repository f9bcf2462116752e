#include "core/texts/phrase.h"

#include <algorithm>

namespace quimbly {

std::string Phrase::in(Language language, std::string_view first, std::string_view second) const {
    struct Placeholder {
        std::string_view mark;
        std::string_view value;
    };
    const std::array<Placeholder, 3> placeholders{{{"<<N1>>", first}, {"<<N2>>", second}, {"<<T>>", first}}};

    // One pass over the wording, so that a name which looks like a placeholder is put in unchanged.
    std::string result;
    std::string_view rest = wordings_.at(static_cast<size_t>(language) - 1);
    while (!rest.empty()) {
        const auto found =
            std::find_if(placeholders.begin(), placeholders.end(),
                         [rest](const Placeholder& each) { return rest.starts_with(each.mark); });
        if (found == placeholders.end()) {
            result += rest.front();
            rest.remove_prefix(1);
        } else {
            result += found->value;
            rest.remove_prefix(found->mark.size());
        }
    }
    return result;
}

}  // namespace quimbly
