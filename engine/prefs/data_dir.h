#pragma once
#include <string>

namespace gr {

// The user's data folder of the game: $XDG_DATA_HOME/gymrise, else ~/.local/share/gymrise.
// A relative or empty XDG_DATA_HOME is ignored, as the XDG rules ask. Not created here:
// the stores create it when they open.
std::string defaultDataDir();

}  // namespace gr
