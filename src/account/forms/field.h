#pragma once

#include "core/widgets/parked_field.h"
#include "engine/util/strings.h"

namespace quimbly::account {

/// One value that the user types.
struct Field {
    enum class Kind { Text, Username, Password, Email };

    Phrase label;
    Kind kind = Kind::Text;
    /// In bytes.
    size_t limit = 35;

    TextField::Style style(TextField::ReturnKey returnKey) const {
        return {
            .secure = kind == Kind::Password,
            .inputType = kind == Kind::Email ? TextField::InputType::Email : TextField::InputType::Default,
            .returnKey = returnKey};
    }

    /// The value for what has been typed into `input`, which is cut back if it has grown too long.
    std::string take(ParkedField& input) const {
        const std::string typed = input.text();
        const std::string kept = firstBytes(typed, limit);
        if (kept != typed) input.setText(kept);
        return kind == Kind::Username ? lowerCase(kept) : kept;
    }

    std::string displayed(const std::string& value) const {
        return kind == Kind::Password ? std::string(value.size(), '*') : value;
    }
};

}  // namespace quimbly::account
