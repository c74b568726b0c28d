// GlesRenderer: the passes of a frame, in drawing order.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gles3/gles_renderer_impl.h"

namespace gr {

// `first` and `count` index the instance array last streamed into `buffer`: first 10 and count 3
// draw instances 10 to 12. Pairing batches with the other instance buffer would draw them with the
// wrong matrices.
void GlesRenderer::Impl::drawBatches(const std::vector<DrawBatch>& batches, GLuint buffer) {
  for (const DrawBatch& b : batches) {
    gpu.drawInstanced(b.mesh, buffer, b.first, b.count);
    ++stats.drawCalls;
  }
}

// glUniform calls write to the program in use, so the caller must select the skinned program that
// the two locations belong to.
void GlesRenderer::Impl::drawBodies(bool shadow, GLint jointsUniform, GLint slotsUniform) {
  for (const SkinnedDraw& d : frame.skinned) {
    if (shadow ? !d.castsShadow : !d.visible) continue;
    // Uploads kJointCount matrices in one go, so a body's joints must lie side by side in
    // frame.joints from firstJoint on.
    glUniformMatrix4fv(jointsUniform, static_cast<GLsizei>(kJointCount), GL_FALSE,
                       glm::value_ptr(frame.joints[d.firstJoint]));
    // The shadow pass needs no colours and hands in -1 for this location.
    if (!shadow) glUniform4fv(slotsUniform, kBodySlotCount, glm::value_ptr(d.slots[0]));
    gpu.drawSkinned(shadow ? d.shadowMesh : d.mesh);
    ++stats.drawCalls;
  }
}

void GlesRenderer::Impl::shadowPass() {
  // Ends as 0 (no shadows), the static map (nothing moves) or shadowMap (moving casters over the
  // still ones). setMeshUniforms() reads it, so this pass must run before the mesh passes.
  shadowTexture = 0;
  if (!frame.light.shadows || !shadowMap.valid()) return;
  const ShadowPlan& plan = shadowCache.plan(frame);
  // Static and dynamic batches both index this one buffer. When the cached map is reused and
  // nothing moves, nothing is drawn and the upload is skipped.
  if (plan.redrawStatic || plan.needsDynamic())
    streamBuffer(shadowInstanceBuffer, frame.shadowInstances.data(),
                 frame.shadowInstances.size() * sizeof(InstanceData));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Every caster is a closed mesh (planes never cast), so back faces can go here too.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Pushes the stored depths away from the light, so that a lit surface does not shadow itself
  // through rounding.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.6f, 4.0f);
  shadowProgram.use();
  glUniformMatrix4fv(shadowProgram.uniform("uLightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(frame.light.shadowViewProjection));
  if (plan.redrawStatic) {
    staticShadow.begin();
    drawBatches(plan.staticBatches, shadowInstanceBuffer);
  }
  shadowTexture = staticShadow.texture();
  if (plan.needsDynamic()) {
    // Restore from the cache only where moving casters were or are, and let them draw
    // nowhere else, so the next frame knows what to restore.
    const int n = shadowMap.size();
    const TexelRect moving = ShadowCache::dynamicRect(frame, plan, library, n);
    const TexelRect copy = shadowCache.copyRect(plan, moving, n);
    shadowMap.beginFrom(staticShadow, copy.x0, copy.y0, copy.x1, copy.y1);
    // Switched on after the copy, which has its own rectangle and may reach beyond `moving`.
    // glScissor takes a width and height, so x0 = 100 and x1 = 160 give a width of 60.
    glEnable(GL_SCISSOR_TEST);
    glScissor(moving.x0, moving.y0, moving.x1 - moving.x0, moving.y1 - moving.y0);
    drawBatches(plan.dynamicBatches, shadowInstanceBuffer);
    if (plan.dynamicBodies) {
      // Replaces shadowProgram, so the instanced batches have to be drawn first. The new program
      // needs its own copy of the light matrix, as uniforms belong to a program.
      skinnedShadowProgram.use();
      glUniformMatrix4fv(skinnedShadowProgram.uniform("uLightViewProjection"), 1, GL_FALSE,
                         glm::value_ptr(frame.light.shadowViewProjection));
      drawBodies(true, skinnedShadowProgram.uniform("uJoints"), -1);
    }
    // The scissor also limits glClear, so leaving it on would cut the scene's clear down to this
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    shadowTexture = shadowMap.texture();
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Uniform values are kept per program, so this runs for the mesh and the skinned program alike;
// `mesh` must hold the locations of `program`. The parameter hides the member of the same name.
void GlesRenderer::Impl::setMeshUniforms(GlProgram& program, const MeshUniforms& mesh) {
  const ViewSetup& v = frame.view;
  const LightSetup& l = frame.light;
  program.use();
  glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
  // Maps clip coordinates from -1..1 to the 0..1 of texture coordinates and depth: -1 becomes 0, 0
  // becomes 0.5 and 1 stays 1.
  const glm::mat4 bias = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)), glm::vec3(0.5f));
  const glm::mat4 shadowMatrix = bias * l.shadowViewProjection;
  glUniformMatrix4fv(mesh.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  glUniform1f(mesh.time, frame.time);
  glUniform3fv(mesh.lightDir, 1, glm::value_ptr(l.direction));
  const glm::vec3 lightColor = l.color * l.intensity;
  glUniform3fv(mesh.lightColor, 1, glm::value_ptr(lightColor));
  glUniform3fv(mesh.skyColor, 1, glm::value_ptr(l.sky));
  glUniform3fv(mesh.groundColor, 1, glm::value_ptr(l.ground));
  glUniform1f(mesh.ambient, l.ambient);
  glUniform3fv(mesh.eye, 1, glm::value_ptr(v.eye));
  // Sends the inverse of the fog range so the shader can multiply: 25 to 90 gives 1/65, about
  // 0.015. The third value switches fog on.
  glUniform4f(mesh.fog, v.fogStart, 1.0f / (v.fogEnd - v.fogStart), v.fog ? 1.0f : 0.0f, 0.0f);
  glUniform3fv(mesh.fogColor, 1, glm::value_ptr(v.fogColor));
  const bool shadows = l.shadows && shadowTexture != 0;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture : 0);
  glUniform1i(mesh.shadowMap, 0);
  // The second value is the size of one shadow texel, 1/1024 for a 1024 map. shadowMap.size()
  // serves for either texture, as init() gives both maps the same size.
  glUniform2f(mesh.shadow, shadows ? 1.0f : 0.0f, shadows ? 1.0f / static_cast<float>(shadowMap.size()) : 0.0f);
}

void GlesRenderer::Impl::opaquePass() {
  // transparentPass() draws from this buffer too without filling it again, so this pass must come
  // first.
  streamBuffer(instanceBuffer, frame.instances.data(), frame.instances.size() * sizeof(InstanceData));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  setMeshUniforms(meshProgram, mesh);
  drawBatches(frame.opaque, instanceBuffer);
  if (!frame.skinned.empty()) {
    setMeshUniforms(skinnedProgram, skinned);
    drawBodies(false, skinned.joints, skinned.slots);
  }
}

void GlesRenderer::Impl::skyPass() {
  if (!frame.view.sky) return;
  // Drawn after the opaque scene at the far plane: only the pixels nothing covers pay for it.
  glDepthFunc(GL_LEQUAL);
  // The sky is only a backdrop and leaves the depths of the scene as they are. Depth writes stay
  // off afterwards; later passes and the next frame set the mask themselves.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  skyProgram.use();
  const glm::mat4 inverse = glm::inverse(frame.view.viewProjection);
  glUniformMatrix4fv(skyProgram.uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(skyProgram.uniform("uEye"), 1, glm::value_ptr(frame.view.eye));
  glUniform3fv(skyProgram.uniform("uTop"), 1, glm::value_ptr(frame.view.skyTop));
  glUniform3fv(skyProgram.uniform("uHorizon"), 1, glm::value_ptr(frame.view.skyHorizon));
  // init() attaches no arrays to this vertex array, so the draw reads no vertex buffer. The 50
  // vertices of the strip make 48 triangles.
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * 25);
  ++stats.drawCalls;
  glDepthFunc(GL_LESS);
}

void GlesRenderer::Impl::transparentPass() {
  if (frame.transparent.empty()) return;
  glEnable(GL_DEPTH_TEST);
  // See-through surfaces are hidden by opaque ones but do not hide each other, so the far-to-near
  // order of the batches decides how they blend.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Straight alpha for colour; destination alpha stays opaque for screenshots.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Needed again because skyPass() turns culling off.
  glEnable(GL_CULL_FACE);
  setMeshUniforms(meshProgram, mesh);
  drawBatches(frame.transparent, instanceBuffer);
  glDepthMask(GL_TRUE);
}

void GlesRenderer::Impl::particlePass() {
  if (frame.particles.empty()) return;
  streamBuffer(particleInstances, frame.particles.data(), frame.particles.size() * sizeof(ParticleInstance));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // With alpha 0.25 a quarter of the new colour joins three quarters of the old, while an opaque
  // target stays opaque: 0.25 + 1 * 0.75 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  particleProgram.use();
  const glm::mat4& view = frame.view.view;
  // The first two rows of the view rotation are the camera's right and up axes in world space,
  // which lets the quads face the camera. An unrotated view gives (1, 0, 0) and (0, 1, 0).
  const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
  const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
  glUniformMatrix4fv(particleProgram.uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(frame.view.viewProjection));
  glUniform3fv(particleProgram.uniform("uRight"), 1, glm::value_ptr(right));
  glUniform3fv(particleProgram.uniform("uUp"), 1, glm::value_ptr(up));
  glBindVertexArray(particleVao);
  // Draws the four shared corners as a strip of two triangles, once per particle.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.particles.size()));
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
}

void GlesRenderer::Impl::linePass() {
  if (frame.lines.empty()) return;
  streamBuffer(lineBuffer, frame.lines.data(), frame.lines.size() * sizeof(LineVertex));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Without culling the triangles show from both sides, whatever their winding.
  glDisable(GL_CULL_FACE);
  colorProgram.use();
  glUniformMatrix4fv(colorProgram.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.view.viewProjection));
  glBindVertexArray(lineVao);
  // The count is in vertices, three to a triangle: 6 entries draw two triangles.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.lines.size()));
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
}

void GlesRenderer::Impl::overlayPass(Scene& scene) {
  if (overlays.empty()) return;
  // This state is set once for all overlays, so one that changes depth, culling or blending passes
  // the change on to the next.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  OverlayContext context{size, &frame};
  for (auto& pass : overlays) {
    pass->draw(scene, context);
    // An overlay may bind a framebuffer or viewport of its own, so the window's are put back
    // before the next one draws.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
  }
  glBindVertexArray(0);
}

}  // namespace gr
