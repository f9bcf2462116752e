#pragma once

// Every text that the screens share, in English, Dutch and Spanish.
//
// A key's second letter tells its usual use: T title, M message, B button, L label, C caption of a chooser,
// V placeholder of a text field. TM stands for veskmail, TG for group, ST for secret vesk, TB for Vidavedoz.

#include "core/texts/account.h"
#include "core/texts/common.h"
#include "core/texts/live.h"
#include "core/texts/music.h"
#include "core/texts/social.h"
