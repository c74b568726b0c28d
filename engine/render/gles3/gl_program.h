#pragma once
// GlProgram: one linked GLSL ES 3.00 program with its uniform locations looked up once.
// Internal to the GL backend (includes the GL header).
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace gr {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with "Failed to build shader '<name>': <log>" in `error`.
  bool build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string* error);
  void use() const { glUseProgram(program_); }
  GLint uniform(const char* name);  // -1 when the program has no such (active) uniform
  GLuint id() const { return program_; }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace gr
