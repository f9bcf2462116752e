#pragma once

#include <array>

#include "core/texts/phrase.h"

/// Signing in, registering, the abuse report and the profile.
namespace quimbly::text {

// The sign-in choice.
inline constexpr Phrase tLLogin{"Log in", "Inloggen", "Iniciar sesión"};
inline constexpr Phrase tLRegister{"Register", "Registreren", "Registrarse"};
inline constexpr Phrase tLFacebook{"or continue with", "of ga verder met", "o continúa con"};
inline constexpr Phrase tTSocialLogin{"Social sign-in", "Sociaal inloggen", "Acceso con red social"};
inline constexpr Phrase tMSocialLogin{"Which sample person would you like to sign in as?",
                                      "Als welke voorbeeldpersoon wil je inloggen?",
                                      "¿Con qué persona de ejemplo quieres entrar?"};

// Form fields.
inline constexpr Phrase tLUsername{"User name", "Gebruikersnaam", "Nombre de usuario"};
inline constexpr Phrase tLPassword{"Password", "Wachtwoord", "Contraseña"};
inline constexpr Phrase tLPasswordAgain{"Password again", "Herhaal wachtwoord", "Repite la contraseña"};
inline constexpr Phrase tLFirstname{"First name", "Voornaam", "Nombre"};
inline constexpr Phrase tLLastname{"Last name", "Achternaam", "Apellidos"};
inline constexpr Phrase tLEmail{"E-mail address", "E-mailadres", "Correo electrónico"};
inline constexpr Phrase tLPrevious{"Previous", "Vorige", "Anterior"};
inline constexpr Phrase tLNext{"Next", "Volgende", "Siguiente"};

// Logging in.
inline constexpr Phrase tTLogin{"Log in", "Inloggen", "Iniciar sesión"};
inline constexpr Phrase tLLoginCheck{"Please fill in your user name and password.",
                                     "Vul je gebruikersnaam en wachtwoord in.",
                                     "Escribe tu nombre de usuario y tu contraseña."};
inline constexpr Phrase tLLoginIncorrect{"That user name or password isn't right.",
                                         "Die gebruikersnaam of dat wachtwoord klopt niet.",
                                         "El nombre de usuario o la contraseña no son correctos."};

// Registering. N1: the new user name.
inline constexpr Phrase tTRegCheck{"Registration", "Registratie", "Registro"};
inline constexpr Phrase tLRegCheck{"Please fill in every field.", "Vul alle velden in.",
                                   "Rellena todos los campos."};
inline constexpr Phrase tLPwdCheck{"The two passwords are not the same.",
                                   "De twee wachtwoorden zijn niet gelijk.",
                                   "Las dos contraseñas no coinciden."};
inline constexpr Phrase tLEmailCheck{"That doesn't look like an e-mail address.",
                                     "Dat lijkt geen e-mailadres te zijn.",
                                     "Eso no parece una dirección de correo."};
inline constexpr Phrase tLUsernameTaken{"That user name is taken. Please choose another.",
                                        "Die gebruikersnaam is al bezet. Kies een andere.",
                                        "Ese nombre de usuario ya existe. Elige otro."};
inline constexpr Phrase tLEmailTaken{"There is already an account with that e-mail address.",
                                     "Er is al een account met dat e-mailadres.",
                                     "Ya hay una cuenta con esa dirección de correo."};
inline constexpr Phrase tTRegComplete{"You're in!", "Gelukt!", "¡Listo!"};
inline constexpr Phrase tLRegNew{"Welcome to Quimbly, <<N1>>! Your account is ready.",
                                 "Welkom bij Quimbly, <<N1>>! Je account staat klaar.",
                                 "¡Te damos la bienvenida a Quimbly, <<N1>>! Tu cuenta está lista."};

// Resetting the password. N1: the e-mail address.
inline constexpr Phrase tMForgotPassword{"Forgot password?", "Wachtwoord vergeten?", "¿Olvidaste tu clave?"};
inline constexpr Phrase tMEmailUnknown{"There is no account with that e-mail address.",
                                       "Er is geen account met dat e-mailadres.",
                                       "No hay ninguna cuenta con esa dirección de correo."};
inline constexpr Phrase tMEmailSent{
    "We have sent a link to <<N1>> with which you can choose a new password.",
    "We hebben een link naar <<N1>> gestuurd waarmee je een nieuw wachtwoord kiest.",
    "Hemos enviado un enlace a <<N1>> para que elijas una contraseña nueva."};

// Reporting abuse. A report stores the English wording of its type.
inline constexpr Phrase tTReport{"Report", "Melding", "Denuncia"};
inline constexpr Phrase tMReport{"What would you like to report?", "Wat wil je melden?",
                                 "¿Qué quieres denunciar?"};
inline constexpr std::array<Phrase, 2> tLTypeAbuse{{
    {"Offensive content", "Aanstootgevende inhoud", "Contenido ofensivo"},
    {"Harassment", "Intimidatie", "Acoso"},
}};
inline constexpr Phrase tMReportAbuse{"Report abuse", "Misbruik melden", "Denunciar abuso"};
inline constexpr Phrase tLYourEmail{"Your e-mail address", "Je e-mailadres", "Tu correo electrónico"};
inline constexpr Phrase tLAboutType{"Type of abuse", "Soort misbruik", "Tipo de abuso"};
inline constexpr Phrase tLAboutFullName{"Who? (full name)", "Wie? (volledige naam)",
                                        "¿Quién? (nombre completo)"};
inline constexpr Phrase tLAboutReason{"What happened?", "Wat is er gebeurd?", "¿Qué ha pasado?"};
inline constexpr Phrase tLReportCheck{
    "Please fill in your e-mail address, the person's full name and what happened.",
    "Vul je e-mailadres in, de volledige naam van de persoon en wat er is gebeurd.",
    "Indica tu correo, el nombre completo de la persona y lo que ha pasado."};
inline constexpr Phrase tMReportSure{"Do you want to send this report?", "Wil je deze melding versturen?",
                                     "¿Quieres enviar esta denuncia?"};
inline constexpr Phrase tMReportSent{"Thank you. Your report has been sent.",
                                     "Bedankt. Je melding is verstuurd.",
                                     "Gracias. Tu denuncia se ha enviado."};

// The profile.
inline constexpr Phrase tLAge{"Age", "Leeftijd", "Edad"};
inline constexpr Phrase tCAge{"How old are you?", "Hoe oud ben je?", "¿Cuántos años tienes?"};
inline constexpr Phrase tCGender{"What is your gender?", "Wat is je geslacht?", "¿Cuál es tu género?"};
inline constexpr Phrase tCSTProfile{"Allow secret vesks?", "Geheime vesks toestaan?",
                                    "¿Permitir vesks secretos?"};
inline constexpr Phrase tCSTProfileFB{"Secret vesks from strangers?", "Geheime vesks van vreemden?",
                                      "¿Vesks secretos de extraños?"};
inline constexpr Phrase tTProfilePic{"Profile photo", "Profielfoto", "Foto de perfil"};
inline constexpr Phrase tMProfilePic{"Would you like to change your photo?", "Wil je je foto wijzigen?",
                                     "¿Quieres cambiar tu foto?"};
inline constexpr Phrase tBChange{"Change", "Wijzig", "Cambiar"};
inline constexpr Phrase tTClearCache{"Clear cache?", "Cache wissen?", "¿Vaciar la caché?"};
inline constexpr Phrase tMClearCache{
    "Downloaded pictures will be removed, and fetched again when they are needed.",
    "Gedownloade afbeeldingen worden verwijderd en opnieuw opgehaald als dat nodig is.",
    "Las imágenes descargadas se borrarán y se volverán a descargar cuando hagan falta."};
inline constexpr Phrase tTLogout{"Log out?", "Uitloggen?", "¿Cerrar sesión?"};
inline constexpr Phrase tTSessionEnded{"Logged out", "Uitgelogd", "Sesión cerrada"};
inline constexpr Phrase tMSessionEnded{"Your session has ended. Please log in again.",
                                       "Je sessie is beëindigd. Log opnieuw in.",
                                       "Tu sesión ha terminado. Vuelve a iniciar sesión."};
inline constexpr Phrase tMLogout{"Logging out also clears your recent vesks from this phone.",
                                 "Als je uitlogt, verdwijnen ook je recente vesks van deze telefoon.",
                                 "Al cerrar sesión también se borran tus vesks recientes de este teléfono."};

}  // namespace quimbly::text
