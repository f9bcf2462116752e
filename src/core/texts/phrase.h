#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quimbly {

enum class Language { English = 1, Dutch = 2, Spanish = 3 };

/// One text in the three languages. A translation that lacks a placeholder does not compile.
class Phrase {
public:
    consteval Phrase(std::string_view english, std::string_view dutch, std::string_view spanish)
        : wordings_{english, dutch, spanish} {
        for (const std::string_view mark : {"<<N1>>", "<<N2>>", "<<T>>"}) {
            if (holds(english, mark) != holds(dutch, mark) || holds(english, mark) != holds(spanish, mark)) {
                throw std::logic_error("the translations differ in their placeholders");
            }
        }
    }

    /// The wording with `first` put in for "<<N1>>" and "<<T>>", and `second` for "<<N2>>".
    std::string in(Language language, std::string_view first = {}, std::string_view second = {}) const;

private:
    static constexpr bool holds(std::string_view wording, std::string_view mark) {
        for (size_t at = 0; at < wording.size(); ++at) {
            if (wording.substr(at, mark.size()) == mark) return true;
        }
        return false;
    }

    std::array<std::string_view, 3> wordings_;
};

}  // namespace quimbly
