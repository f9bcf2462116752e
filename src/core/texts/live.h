#pragma once

#include <array>

#include "core/texts/phrase.h"

/// Asking for a vesk, answering one, and the live screen.
namespace quimbly::text {

// An incoming vesk. N1: the receiver's first name, N2: the sender's, or tLAnonymous.
inline constexpr Phrase tTNewVesk{"New Vesk!", "Nieuwe Vesk!", "Nuevo Vesk!"};
inline constexpr Phrase tMVesk{"<<N1>>, <<N2>> would like to vesk you", "<<N1>>, <<N2>> wil met je vesken",
                               "<<N1>>, <<N2>> quiere iniciar un vesk"};
inline constexpr Phrase tBVesk{"Vesk!", "Vesk!", "Vesk!"};
inline constexpr Phrase tLAnonymous{"someone", "iemand", "alguien"};
inline constexpr Phrase tMAnonymousVesk{"Someone would like to vesk you in secret",
                                        "Iemand wil in het geheim met je vesken",
                                        "Alguien quiere iniciar un vesk secreto contigo"};

// These two also stand in for the name of an anonymous sender.
inline constexpr Phrase tTSecretVesk{"Secret Vesk", "Geheime Vesk", "Vesk secreto"};
inline constexpr Phrase tTSecretVeskMail{"Secret Veskmail", "Geheime Veskmail", "Veskmail secreto"};

// Starting a vesk. N1: the partner's first name.
inline constexpr Phrase tTVeskQ{"Vesk?", "Vesk?", "Vesk?"};
inline constexpr Phrase tMVeskQ{"Would you like to vesk <<N1>> now or leave a vesk?",
                                "Wil je <<N1>> nu vesken of een vesk achterlaten?",
                                "Te gustaría enviar un vesk a <<N1>> ahora o dejar un vesk?"};
inline constexpr Phrase tMVeskQSR{
    "Would you like to vesk <<N1>>?\n\n(swipe right to leave a veskmail)",
    "Wil je <<N1>> nu vesken?\n\n(swipe naar rechts om veskmail achter te laten)",
    "Te gustaría enviar un vesk a <<N1>> ahora?\n\n(deslizar hacia la derecha para dejar un veskmail)"};
inline constexpr Phrase tBVeskMail{"Leave a Vesk!", "Stuur een Vesk!", "Dejar un Vesk!"};

// Waiting for an answer.
inline constexpr Phrase tTNoResponse{"No Response", "Geen Antwoord", "Sin respuesta"};
inline constexpr Phrase tMNoResponse{"It is taking longer than expected…", "Het duurt langer dan verwacht…",
                                     "Está tardando más de lo esperado…"};
inline constexpr Phrase tBKeepWaiting{"Keep waiting", "Blijf wachten", "Seguir esperando"};

// The end of a vesk. N1: the partner's first name.
inline constexpr Phrase tTDisconnect{"Disconnect", "Verbreek vesk", "Desconectar"};
inline constexpr Phrase tMDisconnect{"Do you want to end this vesk?", "Wil je deze vesk beëindigen?",
                                     "¿Quieres terminar este vesk?"};
inline constexpr Phrase tTLostVesk{"Vesk ended", "Vesk beëindigd", "Vesk terminado"};
inline constexpr Phrase tMLostVesk{"<<N1>> has left the vesk.", "<<N1>> heeft de vesk verlaten.",
                                   "<<N1>> ha salido del vesk."};

// The push text of a veskmail; a blank and the sender's name follow.
inline constexpr Phrase tMTM{"New veskmail from", "Nieuwe veskmail van", "Nuevo veskmail de"};

// Tool menus.
inline constexpr Phrase tLMaskPic{"Choose a shape for your photo", "Kies een vorm voor je foto",
                                  "Elige una forma para tu foto"};
inline constexpr std::array<Phrase, 1> tMGames{{
    {"Ball game", "Balspel", "Pelota"},
}};

}  // namespace quimbly::text
