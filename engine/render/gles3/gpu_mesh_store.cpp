/*
 * Copies library meshes into GL buffers and draws them by handle, either as instanced props or as
 * single skinned bodies. sync() appends meshes in library order, so a MeshHandle is also the index
 * into meshes_. upload() fixes the vertex layout in a VAO, and the skinned flag decides which of
 * the two draw methods accepts the mesh. Instance attributes get their buffer and offset only in
 * drawInstanced(). All of this needs a current GL context.
 */
#include "engine/render/gles3/gpu_mesh_store.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/frame_data.h"

namespace gr {

namespace {

// Vertex as stored on the GPU: 32 bytes, colour packed to bytes, then joint and slot.
struct GpuVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
  uint8_t skin[4];
};

// Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The clamp matters because converting an
// out-of-range float to uint8_t is undefined.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

GpuMeshStore::~GpuMeshStore() {
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
}

// With three meshes uploaded and five in the library, handles 3 and 4 go up. The geometry may be
// released only after upload() has read it.
void GpuMeshStore::sync(MeshLibrary& library) {
  while (meshes_.size() < library.size()) {
    const auto h = static_cast<MeshHandle>(meshes_.size());
    upload(library.mesh(h));
    library.releaseGeometry(h);
  }
}

void GpuMeshStore::upload(const Mesh& mesh) {
  std::vector<GpuVertex> vertices(mesh.vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = mesh.vertices[i];
    vertices[i] = {{v.position.x, v.position.y, v.position.z},
                   {v.normal.x, v.normal.y, v.normal.z},
                   {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)},
                   {v.joint, v.slot, 0, 0}};
  }
  GpuMesh m;
  m.skinned = mesh.skinned;
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.indices);
  // The VAO records this binding, so it must be bound here and unbound before other code binds an
  // index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  size_t indexBytes = mesh.indices.size() * sizeof(uint32_t);
  // With at most 65535 vertices the highest index is 65534, which fits 16 bits and stays clear of
  // the restart value 65535.
  if (mesh.vertices.size() <= 0xFFFF) {
    const std::vector<uint16_t> shorts(mesh.indices.begin(), mesh.indices.end());
    indexBytes = shorts.size() * sizeof(uint16_t);
    m.indexType = GL_UNSIGNED_SHORT;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), shorts.data(), GL_STATIC_DRAW);
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), mesh.indices.data(), GL_STATIC_DRAW);
  }
  const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
  if (mesh.skinned) {
    glEnableVertexAttribArray(10);
    // The integer variant hands joint and slot to the shader as whole numbers, unlike the colour
    // above, which is normalised to 0..1.
    glVertexAttribIPointer(10, 2, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, skin)));
  } else {
    for (GLuint a = 3; a <= 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(0);
  bytes_ += vertices.size() * sizeof(GpuVertex) + indexBytes;
  meshes_.push_back(m);
}

void GpuMeshStore::drawInstanced(MeshHandle mesh, GLuint instances, uint32_t firstInstance, uint32_t count) {
  if (mesh < 0 || static_cast<size_t>(mesh) >= meshes_.size() || count == 0) return;
  const GpuMesh& m = meshes_[static_cast<size_t>(mesh)];
  if (m.skinned) return;
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  // GLES 3.0 has no base-instance draw, so the range start goes into the attribute pointers: for
  // firstInstance 10, attribute 3 starts ten InstanceData in and attribute 4 sixteen bytes later.
  // Each pointer captures the buffer bound to GL_ARRAY_BUFFER at that moment.
  const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
  for (GLuint a = 0; a < 7; ++a)
    glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + a * sizeof(glm::vec4)));
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, m.indexType, nullptr, static_cast<GLsizei>(count));
}

void GpuMeshStore::drawSkinned(MeshHandle mesh) {
  if (mesh < 0 || static_cast<size_t>(mesh) >= meshes_.size()) return;
  const GpuMesh& m = meshes_[static_cast<size_t>(mesh)];
  if (!m.skinned) return;
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.indexCount, m.indexType, nullptr);
}

}  // namespace gr
