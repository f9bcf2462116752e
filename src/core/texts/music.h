/*
 * Holds the fixed wording for choosing, playing and keeping music, each text as a Phrase in
 * English, Dutch and Spanish. A caller takes a constant and calls in() with a language and up to
 * two values: the first replaces <<N1>>, the second <<N2>>. In tMTBFull the title, <<N2>>, is read
 * before the artist, yet the artist is still passed first. The Phrase constructor is consteval, so
 * a placeholder missing from one translation stops the build.
 */
#pragma once

#include <array>

#include "core/texts/phrase.h"

/// Vidavedoz: the live screen's music menu and the favourites screen.
namespace quimbly::text {

// The menu. Each list is in the order of its category's pictures.
inline constexpr Phrase tLTBCatSelect{"Choose the music for your Vidavedoz",
                                      "Kies de muziek voor je Vidavedoz", "Elige la música de tu Vidavedoz"};
inline constexpr Phrase tTBCatTheme{"Theme", "Thema", "Tema"};
// Phrase has no default constructor, so the array needs exactly 8 entries: with 7 or 9 the build
// fails. Swapping two rows still compiles, but sets the words against the wrong pictures.
inline constexpr std::array<Phrase, 8> tTBCatThemeV{{
    {"Any", "Alles", "Todos"},
    {"Christmas", "Kerst", "Navidad"},
    {"Holiday", "Vakantie", "Vacaciones"},
    {"Birthday", "Verjaardag", "Cumpleaños"},
    {"Love", "Liefde", "Amor"},
    {"Happy", "Vrolijk", "Alegría"},
    {"Party", "Feest", "Fiesta"},
    {"Miss you", "Ik mis je", "Te echo de menos"},
}};
inline constexpr Phrase tTBCatPeriod{"Period", "Periode", "Época"};
inline constexpr std::array<Phrase, 9> tTBCatPeriodV{{
    {"Any", "Alles", "Todas"},
    {"Recent", "Recent", "Actual"},
    {"2010s", "Jaren 10", "Años 2010"},
    {"2000s", "Jaren 00", "Años 2000"},
    {"90s", "Jaren 90", "Años 90"},
    {"80s", "Jaren 80", "Años 80"},
    {"70s", "Jaren 70", "Años 70"},
    {"60s", "Jaren 60", "Años 60"},
    {"Oldies", "Gouwe ouwe", "Clásicos"},
}};
inline constexpr Phrase tTBCatGenre{"Genre", "Genre", "Género"};
inline constexpr std::array<Phrase, 7> tTBCatGenreV{{
    {"Any", "Alles", "Todos"},
    {"Pop", "Pop", "Pop"},
    {"Rock", "Rock", "Rock"},
    {"Metal", "Metal", "Metal"},
    {"Dance", "Dance", "Dance"},
    {"Blues", "Blues", "Blues"},
    {"Soul", "Soul", "Soul"},
}};
inline constexpr Phrase tBTBGo{"Go", "Zoek", "Ir"};

// These two share the line under the results. N1: the music source.
inline constexpr Phrase tLTBSrcScroll{"Music from <<N1>>", "Muziek van <<N1>>", "Música de <<N1>>"};
// Has no placeholder, unlike tLTBSrcScroll: a source name passed to in() would not appear.
inline constexpr Phrase tLTBFavScroll{"Scroll for your favourites", "Scrol voor je favorieten",
                                      "Desliza para ver tus favoritos"};

// The now-playing popup.
inline constexpr Phrase tLTBNowPlaying{"Now playing", "Speelt nu", "Sonando ahora"};
inline constexpr Phrase tLTBAddFavs{"Add to favourites", "Voeg toe aan favorieten", "Añadir a favoritos"};
// Reports a change just made, where tLTBFavTB describes a song that is already kept.
inline constexpr Phrase tLTBFavAdded{"Added to favourites", "Toegevoegd aan favorieten",
                                     "Añadido a favoritos"};
inline constexpr Phrase tLTBFavTB{"In your favourites", "Staat in je favorieten", "En tus favoritos"};

// The favourites screen.
inline constexpr Phrase tLTBSourcePref{"Music from", "Muziek van", "Música de"};
inline constexpr Phrase tLTBSourceClick{"Tap to change", "Tik en wijzig", "Toca y cambia"};
inline constexpr Phrase tLTBSourceSelect{"Choose your music source", "Kies je muziekbron",
                                         "Elige tu fuente de música"};
inline constexpr Phrase tLTBYourFavTBs{"Your favourite Vidavedoz", "Je favoriete Vidavedoz",
                                       "Tus Vidavedoz favoritos"};
inline constexpr Phrase tTBSInstruction{"Search by artist or title", "Zoek op artiest of titel",
                                        "Busca por artista o título"};
inline constexpr Phrase tMTBSFav{"Tap the circle to keep it", "Tik op het rondje om te bewaren",
                                 "Toca el círculo para guardarlo"};

// The full song. N1: the music source.
inline constexpr Phrase tLTBClickFull{"Full song on <<N1>>", "Hele nummer op <<N1>>",
                                      "Canción completa en <<N1>>"};
inline constexpr Phrase tLTBUnknownFull{"Full song not available", "Hele nummer niet beschikbaar",
                                        "Canción completa no disponible"};
inline constexpr Phrase tTTBFull{"Full song", "Hele nummer", "Canción completa"};
inline constexpr Phrase tBTBFullWeb{"On the web", "Op het web", "En la web"};
// With "Tunes" as the first value, in() gives "In Tunes". Without a value it gives "In" and a
// trailing blank, as an empty value is put in without a check.
inline constexpr Phrase tBTBFullApp{"In <<N1>>", "In <<N1>>", "En <<N1>>"};
// Needs no value, as the source stays unnamed; tLTBClickFull and tBTBFullApp do need its name.
inline constexpr Phrase tMTBUnknownSource{
    "This song comes from a music source that Quimbly no longer offers.",
    "Dit nummer komt van een muziekbron die Quimbly niet meer aanbiedt.",
    "Esta canción es de una fuente de música que Quimbly ya no ofrece."};

// N1: the artist, N2: the title.
inline constexpr Phrase tMTBFull{"Where would you like to hear “<<N2>>” by <<N1>>?",
                                 "Waar wil je ‘<<N2>>’ van <<N1>> beluisteren?",
                                 "¿Dónde quieres escuchar «<<N2>>», de <<N1>>?"};

}  // namespace quimbly::text
