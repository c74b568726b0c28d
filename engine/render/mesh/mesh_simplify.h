#pragma once
// Vertex clustering: the far level of detail of a composed prop. Vertices that fall in the
// same grid cell, face the same way and share colour (and, on a skinned mesh, joint and slot)
// become one; triangles left with less than three corners go. Flat faces keep their hard
// edges because normals are bucketed, so a prop a few dozen pixels tall keeps its silhouette
// and paint at a fraction of the vertices that the segment floors of MeshBuilder leave.
#include "engine/render/mesh/mesh.h"

namespace gr {

// `cellSize` in the mesh's units (<= 0: the mesh comes back unchanged).
Mesh clusterVertices(const Mesh& mesh, float cellSize);

}  // namespace gr
