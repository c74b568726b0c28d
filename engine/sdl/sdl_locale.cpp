/*
 * Walks SDL's locale array up to the entry with a null language, copying each into a string before
 * one SDL_free releases the whole array.
 */
#include "engine/sdl/sdl_locale.h"

#include <SDL2/SDL.h>

#include "engine/core/locale.h"

namespace gr {

std::vector<std::string> sdlPreferredLocales() {
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return localesFromEnvironment();
  std::vector<std::string> out;
  for (const SDL_Locale* l = list; l->language; ++l)
    out.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
  SDL_free(list);
  return out.empty() ? localesFromEnvironment() : out;
}

}  // namespace gr
