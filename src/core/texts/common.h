#pragma once

#include "core/texts/phrase.h"

/// Buttons and messages that every screen uses.
namespace quimbly::text {

inline constexpr Phrase tBOk{"OK", "OK", "Aceptar"};
inline constexpr Phrase tBCancel{"Cancel", "Annuleer", "Cancelar"};
inline constexpr Phrase tBYes{"Yes!", "Ja!", "Sí!"};
inline constexpr Phrase tBNoThanks{"No thanks", "Nee dank je", "No, gracias"};
inline constexpr Phrase tLSearch{"Search", "Zoeken", "Buscar"};

// The alert for any failure that has no words of its own.
inline constexpr Phrase tTError{"Sorry", "Sorry", "Lo sentimos"};
inline constexpr Phrase tLError{"Something went wrong. Please check your connection and try again.",
                                "Er ging iets mis. Controleer je verbinding en probeer het opnieuw.",
                                "Algo salió mal. Comprueba tu conexión e inténtalo de nuevo."};

// A write to the phone's storage failed, told once in a run.
inline constexpr Phrase tTStorageFull{"Storage full", "Opslag vol", "Almacenamiento lleno"};
inline constexpr Phrase tMStorageFull{
    "Your phone's storage is full, so not everything could be saved. Please free some space.",
    "De opslag van je telefoon is vol, dus niet alles kon worden bewaard. Maak wat ruimte vrij.",
    "El almacenamiento de tu teléfono está lleno y no se pudo guardar todo. Libera algo de espacio."};

// A request that the server refused as its disk is full.
inline constexpr Phrase tLDiskFull{"The server's disk is full. Please try again later.",
                                   "De schijf van de server is vol. Probeer het later opnieuw.",
                                   "El disco del servidor está lleno. Inténtalo de nuevo más tarde."};

// Removing a row from a list. N1: the row's name.
inline constexpr Phrase tTRemove{"Remove?", "Verwijderen?", "¿Eliminar?"};
inline constexpr Phrase tMRemove{"Remove <<N1>> from this list?", "Wil je <<N1>> uit deze lijst verwijderen?",
                                 "¿Quieres eliminar «<<N1>>» de esta lista?"};
inline constexpr Phrase tBYesRemove{"Yes, remove", "Ja, verwijder", "Sí, eliminar"};

// Favourites. N1: a person's name, or a song's artist and title.
inline constexpr Phrase tTFav{"Favourites", "Favorieten", "Favoritos"};
inline constexpr Phrase tMFavAdd{"Add <<N1>> to your favourites?",
                                 "Wil je <<N1>> aan je favorieten toevoegen?",
                                 "¿Quieres añadir «<<N1>>» a tus favoritos?"};
inline constexpr Phrase tMFavRemove{"Remove <<N1>> from your favourites?",
                                    "Wil je <<N1>> uit je favorieten verwijderen?",
                                    "¿Quieres quitar «<<N1>>» de tus favoritos?"};

// The age of a list entry. T: the count.
inline constexpr Phrase tM1Second{"1 second ago", "1 seconde geleden", "hace 1 segundo"};
inline constexpr Phrase tMSeconds{"<<T>> seconds ago", "<<T>> seconden geleden", "hace <<T>> segundos"};
inline constexpr Phrase tM1Minute{"1 minute ago", "1 minuut geleden", "hace 1 minuto"};
inline constexpr Phrase tMMinutes{"<<T>> minutes ago", "<<T>> minuten geleden", "hace <<T>> minutos"};
inline constexpr Phrase tM1Hour{"1 hour ago", "1 uur geleden", "hace 1 hora"};
inline constexpr Phrase tMHours{"<<T>> hours ago", "<<T>> uur geleden", "hace <<T>> horas"};
inline constexpr Phrase tM1Day{"1 day ago", "1 dag geleden", "hace 1 día"};
inline constexpr Phrase tMDays{"<<T>> days ago", "<<T>> dagen geleden", "hace <<T>> días"};

}  // namespace quimbly::text
