#pragma once
// GpuMeshStore: the MeshLibrary's meshes in GL buffers, one VAO each, uploaded on first draw.
// Instanced draws point the VAO's instance attributes (3..9) at a range of a shared per-frame
// instance buffer, so a batch of any size is one glDrawElementsInstanced.
// - Indices go up as 16 bits wherever the mesh allows (every prop does): half the memory.
#include <GLES3/gl3.h>

#include <vector>

#include "engine/render/mesh/mesh_library.h"

namespace gr {

class GpuMeshStore {
 public:
  GpuMeshStore() = default;
  ~GpuMeshStore();
  GpuMeshStore(const GpuMeshStore&) = delete;
  GpuMeshStore& operator=(const GpuMeshStore&) = delete;

  // Uploads every library mesh not on the GPU yet, then frees the library's CPU copy.
  void sync(MeshLibrary& library);
  // Draws `count` instances of `mesh` whose InstanceData start at `firstInstance` in `instances`.
  void drawInstanced(MeshHandle mesh, GLuint instances, uint32_t firstInstance, uint32_t count);
  // A skinned body: one plain draw, its program supplies the joints.
  void drawSkinned(MeshHandle mesh);
  size_t uploaded() const { return meshes_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    bool skinned = false;
  };
  void upload(const Mesh& mesh);

  std::vector<GpuMesh> meshes_;
  size_t bytes_ = 0;
};

}  // namespace gr
