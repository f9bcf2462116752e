/*
 * Builds the table of help tips: for each, the screen key, the id, the picture, the marker's place
 * and the words in three languages. Marker places are worked out from the width and height passed
 * in, so the table is made anew on each call and keeps no state. `Help` filters it by module and
 * by the ids already shown, then draws the first tip that is left.
 */
#include "core/help_tips.h"

namespace quimbly {
namespace {

// A place on the screen as one value, so that `tip` takes a named spot or the result of `bar` in
// the same position. y grows downwards: `height - 25` lies near the bottom edge.
struct Marker {
    double x, y;
};

// `Help::drawMarker` hides a marker whose x and y are both 0. One zero alone does not hide it, so
// a spot on an edge can still be marked.
constexpr Marker kNoMarker{0, 0};
// Empty by default, which makes `hasPic` false: `Help::draw` then loads no image and starts the
// words 20 below the top of the body.
constexpr std::string_view kNoPicture;
// Width divided by height, the same for all tips. `Help::draw` makes a picture h / 7 high and,
// with this ratio, 2h / 7 wide, so an image file of another shape would come out stretched.
constexpr double kPictureRatio = 2;

// `module` and `picture` are views and are not copied, so what is passed has to outlive the table.
// String literals do, and `Help` may go on reading them after the vector is gone.
HelpItem tip(std::string_view module, int id, std::string_view picture, Marker marker, Phrase text) {
    // The values follow the order of the fields in `HelpItem`, not that of the parameters: `text`
    // comes last above but second here. A field added in the middle of `HelpItem` has to be added
    // at the same place in this list.
    return {module, text, id, picture, kPictureRatio, marker.x, marker.y};
}

}  // namespace

// Pass the size that the overlay is drawn in, as `Help` does with `dim.xB` and `dim.yB`. Another
// size would put the markers beside the buttons they point at, while the choice of tips would stay
// the same.
std::vector<HelpItem> helpTips(double width, double height) {
    // Gives the middle of a button in a bar of equally wide ones, counted from 1. With a width of
    // 320 and 4 buttons, button 1 is at 0.5 * 320 / 4 = 40 and button 4 at 280. If a screen's bar
    // gains or loses a button, both numbers in its tips have to follow.
    const auto bar = [=](int button, int buttons) {
        return Marker{(button - 0.5) * width / buttons, height - 25};
    };
    // These keep to the margins, since the tip's box would hide them.
    const Marker toolStrip{width / 2, height - 60};
    // The tip's box begins at x = 20 and is drawn after the marker, so a centre at x = 10 leaves
    // the marker in view beside the box.
    const Marker firstRow{10, 90};
    const Marker secondContactRow{10, 75};

    // Within one module the order here decides which tip comes first, whatever the ids:
    // veskfbfriends offers 4 before 3. The order between modules has no effect. A new tip can go
    // in at any place with an unused id, and people who have seen the others will still get it.
    // Its module has to equal a value of `currentscene`, or it is never picked.
    return {
        tip("veskopen", 1, kNoPicture, bar(1, 4),
            {"Tap the contacts button to find people to vesk with.",
             "Tik op de contactenknop om mensen te vinden om mee te vesken.",
             "Toca el botón de contactos para encontrar gente con quien hacer un vesk."}),
        tip("veskopen", 2, "swipe.png", firstRow,
            {"Recent vesks and groups appear here. Tap one to open it, swipe right to leave a veskmail or left to remove it.",
             "Hier staan je recente vesks en groepen. Tik om te openen, swipe naar rechts voor een veskmail of naar links om te wissen.",
             "Aquí verás tus vesks y grupos. Toca para abrir, desliza a la derecha para dejar un veskmail o a la izquierda para borrar."}),
        tip("veskopen", 5, kNoPicture, bar(2, 4),
            {"Curious? Tap the finger to try the live screen on your own.",
             "Nieuwsgierig? Tik op de vinger en probeer het livescherm in je eentje.",
             "¿Tienes curiosidad? Toca el dedo y prueba la pantalla en directo a solas."}),
        tip("veskfbfriends", 4, "invite.png", secondContactRow,
            {"Friends not on Quimbly yet? Tap the second row to invite them by SMS.",
             "Zitten je vrienden nog niet op Quimbly? Tik op de tweede rij en nodig ze uit per sms.",
             "¿Tus amigos aún no usan Quimbly? Toca la segunda fila para invitarlos por SMS."}),
        tip("veskfbfriends", 3, "group.png", bar(3, 4),
            {"Tap here to choose several people. Leave them all one veskmail, or make a group.",
             "Tik hier om meer mensen te kiezen. Stuur ze samen één veskmail of maak een groep.",
             "Toca aquí para elegir a varias personas. Déjales un mismo veskmail o crea un grupo."}),
        tip("veskactive", 6, "finger.png", kNoMarker,
            {"Move your finger across the screen. In a vesk, your partner sees it at the very same moment.",
             "Beweeg je vinger over het scherm. In een vesk ziet de ander dat op hetzelfde moment.",
             "Mueve el dedo por la pantalla. En un vesk, la otra persona lo ve en el mismo instante."}),
        tip("veskactive", 7, "tools.png", toolStrip,
            {"Pick a tool to draw, type, or share music and photos. Slide the strip for a game, symbols and a piano.",
             "Kies een knop om te tekenen, te typen of muziek en foto's te delen. Schuif de strook voor een spel, symbolen en een piano.",
             "Elige una herramienta para dibujar, escribir o compartir música y fotos. Desliza la tira para ver más."}),
        tip("veskactivetmr", 8, "record.png", bar(4, 4),
            {"All you do is recorded while the counter runs down. Tap here when you are ready to send it.",
             "Alles wat je doet wordt opgenomen terwijl de teller afloopt. Tik hier als je het wilt versturen.",
             "Todo lo que haces se graba mientras baja el contador. Toca aquí cuando quieras enviarlo."}),
        tip("veskactivetmp", 9, kNoPicture, bar(4, 4),
            {"A veskmail plays back just as it was drawn. Tap here when you have seen enough.",
             "Een veskmail speelt af zoals hij getekend is. Tik hier als je genoeg hebt gezien.",
             "Un veskmail se reproduce tal como se dibujó. Toca aquí cuando quieras salir."}),
        tip("veskgroups", 10, "swipe.png", kNoMarker,
            {"Swipe right on a row of the activity list to leave a veskmail for the whole group.",
             "Swipe naar rechts over een rij van de activiteit om de hele groep een veskmail te sturen.",
             "Desliza a la derecha una fila de la actividad para dejar un veskmail a todo el grupo."}),
        tip("veskgroups", 11, "group.png", bar(4, 4),
            {"The more the merrier! Tap here to invite your contacts to this group.",
             "Hoe meer zielen, hoe meer vreugd! Tik hier om je contacten voor deze groep uit te nodigen.",
             "¡Cuantos más, mejor! Toca aquí para invitar a tus contactos a este grupo."}),
        tip("vesktbfavs", 12, "music.png", bar(2, 2),
            {"Vidavedoz are music snippets to play in a vesk. Tap here to search for songs and keep your favourites.",
             "Vidavedoz zijn muziekfragmenten voor in een vesk. Tik hier om nummers te zoeken en je favorieten te bewaren.",
             "Los Vidavedoz son fragmentos de música para tus vesks. Toca aquí para buscar canciones y guardar tus favoritas."}),
        tip("veskinitiate", 13, "finger.png", kNoMarker,
            {"With Quimbly you draw on each other's screens, live. We call that a vesk.",
             "Met Quimbly teken je live op elkaars scherm. Dat noemen we een vesk.",
             "Con Quimbly dibujas en directo en la pantalla de otra persona. Lo llamamos un vesk."}),
        tip("vesklogreg", 14, "finger.png", kNoMarker,
            {"Welcome! Log in, register or use your social account, and start drawing on each other's screens.",
             "Welkom! Log in, registreer je of gebruik je sociale account, en teken op elkaars scherm.",
             "¡Hola! Inicia sesión, regístrate o usa tu red social, y empieza a dibujar en compañía."}),
        tip("vesklogin", 15, kNoPicture, kNoMarker,
            {"Log in with your user name and password. Forgotten the password? Tap the link under the button.",
             "Log in met je gebruikersnaam en wachtwoord. Wachtwoord vergeten? Tik op de link onder de knop.",
             "Entra con tu nombre de usuario y tu contraseña. ¿La has olvidado? Toca el enlace bajo el botón."}),
        tip("veskreg", 16, kNoPicture, bar(2, 2),
            {"Tap a box to fill it in. When the form is complete, tap here to send it.",
             "Tik op een vak om het in te vullen. Is het formulier compleet? Tik dan hier om het te versturen.",
             "Toca una casilla para rellenarla. Cuando el formulario esté completo, toca aquí para enviarlo."}),
        tip("veskresetpwd", 17, kNoPicture, kNoMarker,
            {"Fill in the e-mail address of your account, and we will send you a link to choose a new password.",
             "Vul het e-mailadres van je account in, dan sturen we je een link om een nieuw wachtwoord te kiezen.",
             "Escribe el correo de tu cuenta y te enviaremos un enlace para elegir una contraseña nueva."}),
        tip("veskprofile", 18, kNoPicture, kNoMarker,
            {"Tap your photo, your name or any other detail to change it. Changes are saved when you leave.",
             "Tik op je foto, je naam of een ander gegeven om het te wijzigen. Alles wordt bewaard als je teruggaat.",
             "Toca tu foto, tu nombre o cualquier otro dato para cambiarlo. Los cambios se guardan al salir."}),
        tip("veskprofilef", 19, kNoPicture, kNoMarker,
            {"Your name and photo come from your social account. Tap your gender, age or secret vesk setting to change it.",
             "Je naam en foto komen van je sociale account. Tik op je geslacht, leeftijd of keuze voor geheime vesks om die te wijzigen.",
             "Tu nombre y tu foto vienen de tu red social. Toca tu género, tu edad o el ajuste de vesks secretos para cambiarlos."}),
    };
}

}  // namespace quimbly
