/*
 * Supplies the wording for the app's own rows, for people and secret senders, and for contact
 * requests, invitations and groups. Titles, questions and button labels are separate constants,
 * and in() turns one of them into text for a language and the names. The first value fills <<N1>>
 * and the second <<N2>>, whatever their order in the sentence. A value without a matching
 * placeholder is dropped and a placeholder without a value becomes empty text; neither is
 * reported. The placeholders must agree between the three translations, or the build stops.
 */
#pragma once

#include "core/texts/phrase.h"

/// The first screen, the home screen, contacts and groups.
namespace quimbly::text {

inline constexpr Phrase tMInitiate{"Draw closer together", "Teken je dichterbij", "Un trazo más cerca"};

// Rows that come from the app itself.
inline constexpr Phrase tTQBM{"A message for you", "Een bericht voor jou", "Un mensaje para ti"};
inline constexpr Phrase tTQBTM{"Welcome to Quimbly!", "Welkom bij Quimbly!", "¡Hola desde Quimbly!"};
// Speaks for the app as "we", so it needs no sender's name, unlike tMTMPlaySR.
inline constexpr Phrase tMQBTM{"We drew you a veskmail. Would you like to watch it?",
                               "We hebben een veskmail voor je getekend. Wil je hem bekijken?",
                               "Te hemos dibujado un veskmail. ¿Quieres verlo?"};

// Rows of an anonymous sender.
inline constexpr Phrase tLVeskAnonymous{"This vesk was secret, so you can't vesk back.",
                                        "Deze vesk was geheim, dus je kunt niet terugvesken.",
                                        "Este vesk era secreto, así que no puedes responder."};
// Takes no name: one passed to in() would be dropped, so the wording itself keeps the secret. With
// an <<N1>> in all three translations the build would still pass, and a sender's name could then
// be shown.
inline constexpr Phrase tMVeskMailAnonymous{
    "Someone left you a secret veskmail. Would you like to watch it?",
    "Iemand heeft een geheime veskmail achtergelaten. Wil je hem bekijken?",
    "Alguien te ha dejado un veskmail secreto. ¿Quieres verlo?"};

// Rows of a person. N1: the person's name.
inline constexpr Phrase tTUnveskable{"Out of reach", "Niet bereikbaar", "No disponible"};
// With "Ann" the English text is "You can't vesk Ann right now." An empty name leaves two blanks
// in a row, so the caller has to have a name ready.
inline constexpr Phrase tMUnveskable{"You can't vesk <<N1>> right now.", "Je kunt <<N1>> nu niet vesken.",
                                     "Ahora no puedes enviar un vesk a <<N1>>."};
inline constexpr Phrase tBTooBad{"Too bad", "Jammer", "Qué pena"};
// A word that is the same in each language is still given three times, as the constructor takes
// one wording per language and has no defaults.
inline constexpr Phrase tTTMPlay{"Veskmail", "Veskmail", "Veskmail"};
// The two line breaks set the swipe hint apart as a paragraph of its own. They are part of the
// text in all three languages, so a new wording has to keep them. Its two choices match the labels
// tBTMPlay and tBTMVesk.
inline constexpr Phrase tMTMPlaySR{
    "Play the veskmail from <<N1>>, or vesk back?\n\n(swipe right to leave a veskmail)",
    "Wil je de veskmail van <<N1>> afspelen of terugvesken?\n\n(swipe naar rechts om veskmail achter te laten)",
    "¿Quieres ver el veskmail de <<N1>> o responder con un vesk?\n\n(desliza a la derecha para dejar un veskmail)"};
inline constexpr Phrase tBTMVesk{"Vesk back", "Vesk terug", "Responder"};
inline constexpr Phrase tBTMPlay{"Play", "Afspelen", "Reproducir"};

// Contact requests. N1: the other person's name.
inline constexpr Phrase tTContactRequest{"Contact request", "Contactverzoek", "Solicitud de contacto"};
// Here <<N1>> is the person who asked; in tMGotConfirmedRequest it is the person who answered.
inline constexpr Phrase tMGotContactRequest{"<<N1>> would like to be your contact. Accept?",
                                            "<<N1>> wil je als contact toevoegen. Accepteren?",
                                            "<<N1>> quiere ser tu contacto. ¿Aceptas?"};
inline constexpr Phrase tMGotConfirmedRequest{"<<N1>> has accepted your contact request.",
                                              "<<N1>> heeft je contactverzoek geaccepteerd.",
                                              "<<N1>> ha aceptado tu solicitud de contacto."};
inline constexpr Phrase tMSendContactRequest{"Send <<N1>> a contact request?",
                                             "Wil je <<N1>> een contactverzoek sturen?",
                                             "¿Quieres enviar una solicitud de contacto a <<N1>>?"};
// For a request that is still open, where tMSendContactRequest words a first one. Both take the
// name as the first value.
inline constexpr Phrase tMSendContactRequestAgain{
    "<<N1>> hasn't answered your request yet. Send it again?",
    "<<N1>> heeft je verzoek nog niet beantwoord. Opnieuw sturen?",
    "<<N1>> aún no ha respondido a tu solicitud. ¿Quieres reenviarla?"};
inline constexpr Phrase tBContactSend{"Send again", "Stuur opnieuw", "Reenviar"};
inline constexpr Phrase tBContactRemove{"Remove", "Verwijder", "Eliminar"};

// Inviting a friend: the row's label and the SMS.
inline constexpr Phrase tMInvite{
    "I can communicate in real-time by vesk, symbols and music using Quimbly. Try it!",
    "Ik kan via Quimbly in real-time communiceren met aanraken, symbolen en muziek. Probeer het ook!",
    "Puedo comunicar en tiempo real con vesk, símbolos y música a través de Quimbly. Pruébalo!"};
// Has no placeholder, so the text is the same whoever is invited.
inline constexpr Phrase tMInviteBody{"Join me on Quimbly! We can draw on each other's screens, live.",
                                     "Doe je mee op Quimbly? Dan kunnen we live op elkaars scherm tekenen.",
                                     "¡Únete a Quimbly! Podremos dibujar juntos en la pantalla, en directo."};

// Secret mode. N1: the partner's first name.
inline constexpr Phrase tMSecretVeskMode{
    "In secret mode, the person you vesk can't see who you are. Switch it on?",
    "In de geheime modus ziet de ander niet wie je bent. Wil je die aanzetten?",
    "En el modo secreto, la otra persona no ve quién eres. ¿Quieres activarlo?"};
inline constexpr Phrase tTSecretVeskQ{"Secret Vesk?", "Geheime Vesk?", "¿Vesk secreto?"};
// Only this text of the secret mode group holds <<N1>>; the other three read the same whether or
// not a name is passed.
inline constexpr Phrase tMSecretVeskQ{
    "Would you like to vesk <<N1>> in secret now, or leave a secret vesk?",
    "Wil je <<N1>> nu in het geheim vesken of een geheime vesk achterlaten?",
    "¿Quieres enviar un vesk secreto a <<N1>> ahora o dejarle uno?"};
inline constexpr Phrase tMSTNotAllowed{"This person doesn't accept secret vesks.",
                                       "Deze persoon accepteert geen geheime vesks.",
                                       "Esta persona no acepta vesks secretos."};

// Choosing several people. Their names follow tMTGAddQ, one a line.
inline constexpr Phrase tLTGClickToAdd{"Tap to make a group", "Tik om een groep te maken",
                                       "Toca para crear un grupo"};
inline constexpr Phrase tLTMGClickToStart{"Tap to leave them a vesk", "Tik om ze een vesk te sturen",
                                          "Toca para dejarles un vesk"};
inline constexpr Phrase tTTGAddQ{"New group?", "Nieuwe groep?", "¿Nuevo grupo?"};
// The names can't go in through in(), as there is no placeholder for them and they would be
// dropped. They are added after the finished text: "Make a group with these people?", then "Ann"
// and "Bo", each on a new line.
inline constexpr Phrase tMTGAddQ{"Make a group with these people?", "Wil je een groep maken met deze mensen?",
                                 "¿Quieres crear un grupo con estas personas?"};
inline constexpr Phrase tLTGTitle{"Name your group", "Geef je groep een naam", "Ponle nombre al grupo"};
inline constexpr Phrase tVTGPlaceholder{"Group name", "Groepsnaam", "Nombre del grupo"};
// Tells the user what to do about an empty name, while tVTGPlaceholder just labels the field.
inline constexpr Phrase tVTGNoNamePH{"Type a name first", "Typ eerst een naam", "Escribe un nombre"};

// Joining and leaving a group. N1: the group's name, N2: who sent the invitation.
inline constexpr Phrase tTTGJoinQ{"Join group?", "Lid worden?", "¿Unirte al grupo?"};
// The inviter opens the sentence but is the second value: "Choir" and then "Ann" give "Ann has
// invited you to the group Choir." Swapped values compile just as well and read "Choir has invited
// you to the group Ann."
inline constexpr Phrase tMTGJoinQ{"<<N2>> has invited you to the group <<N1>>. Would you like to join?",
                                  "<<N2>> nodigt je uit voor de groep <<N1>>. Doe je mee?",
                                  "<<N2>> te ha invitado al grupo <<N1>>. ¿Quieres unirte?"};
inline constexpr Phrase tTTGLeaveQ{"Leave group?", "Groep verlaten?", "¿Salir del grupo?"};
inline constexpr Phrase tMTGLeaveQ{"Do you want to leave the group <<N1>>?",
                                   "Wil je de groep <<N1>> verlaten?", "¿Quieres salir del grupo <<N1>>?"};
inline constexpr Phrase tBTGLeave{"Leave", "Verlaat", "Salir"};
inline constexpr Phrase tTTGLeaveCRQ{"Decline invitation?", "Uitnodiging weigeren?",
                                     "¿Rechazar la invitación?"};
// Declining is worded apart from leaving: tMTGLeaveQ is about a group the user is in, this about
// an invitation not yet accepted. It belongs with the title tTTGLeaveCRQ and the button
// tBTGLeaveCR, so change the three together.
inline constexpr Phrase tMTGLeaveCRQ{"Do you want to decline the invitation to the group <<N1>>?",
                                     "Wil je de uitnodiging voor de groep <<N1>> weigeren?",
                                     "¿Quieres rechazar la invitación al grupo <<N1>>?"};
inline constexpr Phrase tBTGLeaveCR{"Decline", "Weiger", "Rechazar"};

// The group screen. N1: a member's first name. Names follow tMTGAddSelectedQ, one a line.
inline constexpr Phrase tMTGListA{"Group activity", "Groepsactiviteit", "Actividad del grupo"};
inline constexpr Phrase tMTGListP{"Participants", "Deelnemers", "Participantes"};
// An instruction rather than a heading such as tMTGListP, and its order matters: people are chosen
// before the tap that invites them.
inline constexpr Phrase tMTGListC{"Choose, then tap here to invite", "Kies en tik hier om uit te nodigen",
                                  "Elige y toca aquí para invitar"};
// Asks only about a vesk now; tMVeskQ also offers to leave one.
inline constexpr Phrase tMTGVeskQ{"Would you like to vesk <<N1>> now?", "Wil je <<N1>> nu vesken?",
                                  "¿Quieres enviar un vesk a <<N1>> ahora?"};
inline constexpr Phrase tTTGAddSelectedQ{"Invite?", "Uitnodigen?", "¿Invitar?"};
// As with tMTGAddQ the names come after the text, so a new wording has to let a list follow it in
// all three languages.
inline constexpr Phrase tMTGAddSelectedQ{"Invite these people to the group?",
                                         "Wil je deze mensen voor de groep uitnodigen?",
                                         "¿Quieres invitar a estas personas al grupo?"};
inline constexpr Phrase tMTGSelectedInvited{"Your invitations are on their way.",
                                            "Je uitnodigingen zijn onderweg.",
                                            "Tus invitaciones están en camino."};

}  // namespace quimbly::text
