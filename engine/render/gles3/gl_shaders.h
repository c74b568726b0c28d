#pragma once
// GLSL ES 3.00 sources of the 3D passes (one dialect for Mesa, Android and WebGL2).
// Attribute locations are fixed so every mesh VAO serves every pass:
//   0 position, 1 normal, 2 colour, 3..6 instance model columns, 7 instance colour,
//   8 instance emissive + shininess, 9 instance params (vertex colours, unlit, wave),
//   10 skinned meshes' joint and colour slot.
#include <string>

namespace gr::shaders {

// Instanced meshes, or skinned bodies (uJoints[19], uSlots[8]) when `skinned`.
std::string meshVertex(bool skinned);
std::string shadowVertex(bool skinned);
extern const char* const kMeshFragment;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kColorVertex;
extern const char* const kColorFragment;

}  // namespace gr::shaders
