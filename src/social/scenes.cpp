#include "social/scenes.h"

#include "social/contacts/contacts_screen.h"
#include "social/favourites/favourites_screen.h"
#include "social/first_screen.h"
#include "social/groups/group_screen.h"
#include "social/home/home_screen.h"

namespace quimbly::social {

void addScenes(Context& app) {
    addScene<FirstScreen>(app, scene::veskinitiate);
    addScene<HomeScreen>(app, scene::veskopen);
    addScene<ContactsScreen>(app, scene::veskfbfriends);
    addScene<GroupScreen>(app, scene::veskgroups);
    addScene<FavouritesScreen>(app, scene::vesktbfavs);
}

}  // namespace quimbly::social
