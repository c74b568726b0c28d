/*
 * Turns a vertex and a fragment source into one linked GL program and remembers uniform locations
 * by name. build() compiles both stages, links them and keeps only the program; uniform() asks
 * that program, so it has to come after a successful build. A GL context must be current
 * throughout, destruction included.
 */
#include "engine/render/gles3/gl_program.h"

#include <vector>

namespace gr {

namespace {

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the terminating NUL. At least one zeroed byte is kept, so a
  // missing log reads as an empty string.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

GLuint compile(GLenum type, const char* source, std::string& why) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    why = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + shaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
  std::string why;
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, why);
  // A failed vertex stage skips the fragment compile, so `why` holds the first failure only.
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
  if (vs && fs) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      GLint length = 0;
      glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
      std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
      glGetProgramInfoLog(program_, static_cast<GLsizei>(text.size()), nullptr, text.data());
      why = std::string("link: ") + text.data();
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // While attached to a live program the shaders are only flagged; GL frees them together with it.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program_ && error) *error = "Failed to build shader '" + name + "': " + why;
  return program_ != 0;
}

GLint GlProgram::uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = glGetUniformLocation(program_, name);
  // A -1 is cached too, so a name the program lacks is not looked up again.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace gr
