#pragma once
// MeshBuilder: composes props out of primitives. Every primitive is centred on the origin of
// the current transform (push/pop) times its optional `local` matrix, and painted with the
// current colour. Y is up; cylinders, capsules and lathes stand along Y, tori lie in XZ.
// - Counts are predictable (tests rely on them): see each primitive's note.
// - Degenerate sizes (zero or negative) are clamped to a tiny positive size, never rejected.
// - `detail` scales every segment count (1 full, 0.5 half, ...), with a floor that keeps
//   round things round: the mesh library builds its coarser levels of detail this way.
// - At kFarDetail and below (a prop a few dozen pixels tall) take() also leaves out every
//   primitive smaller than kFarPartShare of the whole mesh's radius (knobs, bolts, seeds):
//   under a pixel there, yet each costs the vertices of a whole part.
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/mesh/mesh.h"

namespace gr {

struct LathePoint {
  float radius;
  float y;
};

class MeshBuilder {
 public:
  static constexpr float kFarDetail = 0.125f;
  static constexpr float kFarPartShare = 0.04f;

  explicit MeshBuilder(float detail = 1.0f);
  float detail() const { return detail_; }

  // -- state
  MeshBuilder& color(const glm::vec4& rgba);
  MeshBuilder& color(const glm::vec3& rgb) { return color(glm::vec4(rgb, 1.0f)); }
  MeshBuilder& push(const glm::mat4& m);  // multiplies onto the current transform
  MeshBuilder& pop();
  const glm::mat4& current() const { return stack_.back(); }

  // -- primitives
  // 24 vertices, 12 triangles: flat faces.
  void box(const glm::vec3& size, const glm::mat4& local = glm::mat4(1.0f));
  // Smooth edges of `radius` (clamped to half the smallest side); 6 * (2s+2)^2 vertices.
  // When detail leaves less than one segment it is a plain box.
  void roundedBox(const glm::vec3& size, float radius, int segments = 3, const glm::mat4& local = glm::mat4(1.0f));
  // A frustum along Y (a cylinder when the radii match); (segments+1)*2 side vertices plus
  // (segments+2) per cap.
  void cylinder(float radiusBottom, float radiusTop, float height, int segments = 16, bool caps = true,
                const glm::mat4& local = glm::mat4(1.0f));
  void cylinder(float radius, float height, int segments = 16, bool caps = true,
                const glm::mat4& local = glm::mat4(1.0f)) {
    cylinder(radius, radius, height, segments, caps, local);
  }
  // A cylinder from `a` to `b` (in the current transform).
  void tube(const glm::vec3& a, const glm::vec3& b, float radius, int segments = 10, bool caps = true);
  // `height` is the full length, caps included; (segments+1)*(2*rings+2) vertices.
  void capsule(float radius, float height, int segments = 16, int rings = 6, const glm::mat4& local = glm::mat4(1.0f));
  // UV sphere: (segments+1)*(rings+1) vertices.
  void sphere(float radius, int segments = 16, int rings = 10, const glm::mat4& local = glm::mat4(1.0f));
  // (segments+1)*(sides+1) vertices.
  void torus(float majorRadius, float minorRadius, int segments = 24, int sides = 10,
             const glm::mat4& local = glm::mat4(1.0f));
  // Outline in XY, counter-clockwise, simple (concave is fine), extruded along Z by `depth`.
  void extrusion(const std::vector<glm::vec2>& outline, float depth, const glm::mat4& local = glm::mat4(1.0f));
  // A grid in XZ facing +Y: (cellsX+1)*(cellsZ+1) vertices.
  void plane(const glm::vec2& size, int cellsX = 1, int cellsZ = 1, const glm::mat4& local = glm::mat4(1.0f));
  // Profile revolved around Y, bottom to top; `smooth` shares normals between profile segments.
  void lathe(const std::vector<LathePoint>& profile, int segments = 20, bool smooth = true,
             const glm::mat4& local = glm::mat4(1.0f));

  // Adds a prebuilt mesh through the current transform, multiplying its colours by the current one.
  void add(const Mesh& mesh, const glm::mat4& local = glm::mat4(1.0f));

  const Mesh& mesh() const { return mesh_; }
  Mesh take();

 private:
  struct Part {
    size_t firstVertex, firstIndex;
    Bounds bounds;
  };
  Mesh mesh_;
  std::vector<Part> parts_;  // kept only where small parts are dropped
  std::vector<glm::mat4> stack_;
  glm::vec4 color_{1.0f};
  float detail_ = 1.0f;
  bool far() const { return detail_ <= kFarDetail; }
  int around(int segments) const;  // segments around an axis, scaled by detail
  int along(int segments) const;   // rings and sides, scaled by detail
};

// Placement shorthand: translate, then rotate by Euler degrees (Y, X, Z order), then scale.
glm::mat4 place(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                const glm::vec3& scale = glm::vec3(1.0f));

// Ear-clipping triangulation of a simple polygon (either winding); indices into `outline`.
std::vector<uint32_t> triangulatePolygon(const std::vector<glm::vec2>& outline);

}  // namespace gr
