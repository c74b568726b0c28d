#pragma once
// The window system's preferred languages (SDL_GetPreferredLocales), in the form of
// engine/core/locale.h ("pt_BR", "zh"), for Engine::setLocaleSource. Falls back to the
// environment when SDL cannot tell.
#include <string>
#include <vector>

namespace gr {

std::vector<std::string> sdlPreferredLocales();

}  // namespace gr
