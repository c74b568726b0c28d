/*
 * Reads typed fields out of a JSON object and collects what is wrong with them instead of stopping
 * at the first problem. A read goes through find(), which treats null as missing, then checks the
 * type and writes the output only when it fits. A mismatch goes through wrongType() to problem(),
 * which adds the path and appends to a list shared by a reader and the children made from it. The
 * caller reads its fields first and calls finish() last, which throws if that list is not empty.
 */
#include "engine/core/content_fields.h"

#include <cmath>

namespace gr {

using nlohmann::json;

namespace {

std::string joinTexts(const std::vector<FieldProblem>& problems) {
  std::string all;
  for (const auto& p : problems) all += (all.empty() ? "" : "; ") + p.text();
  return all;
}

// Readers keep a reference to their JSON, so the null used for a missing child must live for the
// whole program; a temporary would dangle.
const json& nullJson() {
  static const json n;
  return n;
}

bool finiteNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

}  // namespace

ContentFieldError::ContentFieldError(std::vector<FieldProblem> problems)
    : std::runtime_error(joinTexts(problems)), problems_(std::move(problems)) {}

ContentFields::ContentFields(const json& data, std::string path)
    : ContentFields(data, std::move(path), std::make_shared<std::vector<FieldProblem>>()) {}

// data is held by reference, so the document must outlive the reader; the problem list is shared
// and lives as long as any reader of it.
ContentFields::ContentFields(const json& data, std::string path, std::shared_ptr<std::vector<FieldProblem>> problems)
    : data_(data), path_(std::move(path)), problems_(std::move(problems)) {}

std::string ContentFields::join(std::string_view path, std::string_view key) {
  if (path.empty()) return std::string(key);
  if (key.empty()) return std::string(path);
  // "nodes" with "[2]" gives "nodes[2]", and with "name" gives "nodes.name". The empty-key return
  // above makes front() valid.
  return std::string(path) + (key.front() == '[' ? "" : ".") + std::string(key);
}

std::string ContentFields::index(std::string_view path, size_t i) {
  return std::string(path) + "[" + std::to_string(i) + "]";
}

const char* ContentFields::typeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "boolean";
    case json::value_t::string: return "string";
    case json::value_t::array: return "array";
    case json::value_t::object: return "object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "number";
    default: return "binary";
  }
}

const json* ContentFields::find(std::string_view key) const {
  if (!data_.is_object()) return nullptr;
  auto it = data_.find(std::string(key));
  // The pointer leads into the caller's document and must not be used after that is changed or
  // destroyed.
  return it == data_.end() || it->is_null() ? nullptr : &*it;
}

void ContentFields::problem(std::string_view key, std::string reason) {
  problems_->push_back({join(path_, key), std::move(reason)});
}

void ContentFields::wrongType(std::string_view key, std::string_view expected, const json& value) {
  std::string got = typeName(value);
  // Without this, a NaN in a document built in code would be reported as "expected number, got
  // number".
  if (value.is_number() && !finiteNumber(value)) got = "a number that is not finite";
  problem(key, "expected " + std::string(expected) + ", got " + got);
}

void ContentFields::finish() const {
  // The list is copied into the exception, so it outlives the readers, and calling finish() again
  // throws again.
  if (!problems_->empty()) throw ContentFieldError(*problems_);
}

bool ContentFields::read(std::string_view key, float& out) {
  const json* v = find(key);
  if (!v) return false;
  if (!finiteNumber(*v)) {
    wrongType(key, "number", *v);
    return false;
  }
  out = v->get<float>();
  return true;
}

bool ContentFields::read(std::string_view key, double& out) {
  const json* v = find(key);
  if (!v) return false;
  if (!finiteNumber(*v)) {
    wrongType(key, "number", *v);
    return false;
  }
  out = v->get<double>();
  return true;
}

bool ContentFields::read(std::string_view key, int& out) {
  const json* v = find(key);
  if (!v) return false;
  // True for signed and unsigned integers, but 3.0 is stored as a float and is refused.
  if (!v->is_number_integer()) {
    wrongType(key, "whole number", *v);
    return false;
  }
  out = v->get<int>();
  return true;
}

bool ContentFields::read(std::string_view key, bool& out) {
  const json* v = find(key);
  if (!v) return false;
  if (!v->is_boolean()) {
    wrongType(key, "boolean", *v);
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool ContentFields::read(std::string_view key, std::string& out) {
  const json* v = find(key);
  if (!v) return false;
  if (!v->is_string()) {
    wrongType(key, "string", *v);
    return false;
  }
  out = v->get<std::string>();
  return true;
}

namespace {
template <int N>
bool readVector(const json& v, glm::vec<N, float>& out) {
  if (finiteNumber(v)) {
    out = glm::vec<N, float>(v.get<float>());
    return true;
  }
  if (!v.is_array() || v.size() != N) return false;
  // Filled aside first, so that [1, 2, "x"] leaves out untouched rather than half written.
  glm::vec<N, float> r;
  for (int i = 0; i < N; ++i) {
    if (!finiteNumber(v[static_cast<size_t>(i)])) return false;
    r[i] = v[static_cast<size_t>(i)].get<float>();
  }
  out = r;
  return true;
}
}  // namespace

bool ContentFields::read(std::string_view key, glm::vec2& out) {
  const json* v = find(key);
  if (!v) return false;
  if (readVector<2>(*v, out)) return true;
  wrongType(key, "[x, y] or a number", *v);
  return false;
}

bool ContentFields::read(std::string_view key, glm::vec3& out) {
  const json* v = find(key);
  if (!v) return false;
  if (readVector<3>(*v, out)) return true;
  wrongType(key, "[x, y, z] or a number", *v);
  return false;
}

const json* ContentFields::array(std::string_view key) {
  const json* v = find(key);
  if (v && !v->is_array()) {
    wrongType(key, "array", *v);
    return nullptr;
  }
  return v;
}

const json* ContentFields::object(std::string_view key) {
  const json* v = find(key);
  if (v && !v->is_object()) {
    wrongType(key, "object", *v);
    return nullptr;
  }
  return v;
}

// A missing member yields a reader over null, whose reads return false and record nothing. The
// same happens when the member is not an object; call object() first where that must be reported.
ContentFields ContentFields::child(std::string_view key) const {
  const json* v = find(key);
  return ContentFields(v ? *v : nullJson(), join(path_, key), problems_);
}

// i only builds the path, such as "points[2]"; it is not checked against element, so pass the
// position element really has.
ContentFields ContentFields::item(const json& element, size_t i) const {
  return ContentFields(element, index(path_, i), problems_);
}

}  // namespace gr
