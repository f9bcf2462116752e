#pragma once

#include "storm/witness.h"

namespace quimbly::sim {

/// Fails the test unless every list on the phone is whole, every veskmail that a list names is there and was
/// sent to the user whose list it is, and no file holds a password.
void expectSoundFiles(Phone& phone, const Witness& witness);

}  // namespace quimbly::sim
