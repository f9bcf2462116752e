#pragma once

#include "core/context.h"

namespace quimbly::social {

/// What a tap on a person is for. The bottom bar switches between these.
enum class TapMode { Plain, Secret, Selecting };

/// The contact as its row shows it, with a long name cut short.
ContactEntry asShown(ContactEntry contact);

/// One of the rows above the people, which does something with them or for them.
void drawCommandRow(const Context& app, const Group& view, const File& icon, const Phrase& label);
void drawContactRow(Context& app, const Group& view, const ContactEntry& contact, TapMode mode);

}  // namespace quimbly::social
