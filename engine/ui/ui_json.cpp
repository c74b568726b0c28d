#include "engine/ui/ui_json.h"

#include <stdexcept>

#include "engine/ui/html_color.h"

namespace gr {

using nlohmann::json;

// An explicit null counts as missing, and so does every key when the data is not an object, so
// neither is an error.
const json* UiJson::field(const char* key) const {
  if (!data_.is_object()) return nullptr;
  auto it = data_.find(key);
  return it == data_.end() || it->is_null() ? nullptr : &*it;
}

void UiJson::fail(const char* key, const std::string& why) { fields_.problem(key, why); }

void UiJson::read(const char* key, float& out) {
  if (const json* f = field(key)) {
    if (f->is_number())
      out = f->get<float>();
    else
      wrongType(key, "number", *f);
  }
}

void UiJson::read(const char* key, int& out) {
  if (const json* f = field(key)) {
    if (f->is_number())
      out = static_cast<int>(f->get<double>());
    else
      wrongType(key, "number", *f);
  }
}

void UiJson::read(const char* key, bool& out) {
  if (const json* f = field(key)) {
    if (f->is_boolean())
      out = f->get<bool>();
    else
      wrongType(key, "boolean", *f);
  }
}

bool UiJson::readString(const char* key, std::string& out) {
  const json* f = field(key);
  if (!f) return false;
  if (!f->is_string()) {
    wrongType(key, "string", *f);
    return false;
  }
  out = f->get<std::string>();
  return true;
}

void UiJson::read(const char* key, std::string& out) { readString(key, out); }

void UiJson::read(const char* key, NodeLink& out) {
  std::string path;
  if (readString(key, path)) out.setPath(path);
}

void UiJson::read(const char* key, glm::vec2& out) {
  const json* f = field(key);
  if (!f) return;
  if (f->is_number()) {
    out = glm::vec2(f->get<float>());
  } else if (f->is_array() && f->size() == 2 && (*f)[0].is_number() && (*f)[1].is_number()) {
    out = {(*f)[0].get<float>(), (*f)[1].get<float>()};
  } else {
    wrongType(key, "[x, y] or a number", *f);
  }
}

void UiJson::readColor(const char* key, glm::vec4& out) {
  const json* f = field(key);
  if (!f) return;
  if (f->is_string()) {
    if (auto c = parseHtmlColor(f->get<std::string>()))
      out = *c;
    else
      fail(key, "'" + f->get<std::string>() + "' is not a colour (#RRGGBB, #RRGGBBAA or a name)");
    return;
  }
  if (f->is_array() && (f->size() == 3 || f->size() == 4)) {
    glm::vec4 c{1.0f};
    for (size_t i = 0; i < f->size(); ++i) {
      if (!(*f)[i].is_number()) {
        wrongType(ContentFields::index(key, i), "number", (*f)[i]);
        return;
      }
      c[static_cast<int>(i)] = (*f)[i].get<float>();
    }
    out = c;
    return;
  }
  wrongType(key, "a colour", *f);
}

void UiJson::finish() const { fields_.finish(); }

}  // namespace gr
