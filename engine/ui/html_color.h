#pragma once
// Colours as UI data writes them: "#RRGGBB", "#RRGGBBAA", "#RGB", or a name ("red", "white",
// "yellow", ...: the common HTML set). Used by rich text and by the scene-file readers.
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace gr {

std::optional<glm::vec4> parseHtmlColor(std::string_view text);

}  // namespace gr
