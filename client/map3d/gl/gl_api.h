// The GL 3 entry points the 3D renderer calls beside SFML's GL 2 context,
// fetched by name once per process. A member is null when the context's
// version or extensions do not offer it: GLX hands out a stub for any name,
// so a pointer alone proves nothing.
#pragma once

#include <SFML/OpenGL.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace map3d {

// GL 1.1 copies from the read buffer; the headers give these no pointer types.
using copy_tex_image_2d_fn = void(APIENTRY*)(GLenum target, GLint level, GLenum internal_format, GLint x, GLint y,
                                             GLsizei width, GLsizei height, GLint border);
using copy_tex_sub_image_2d_fn = void(APIENTRY*)(GLenum target, GLint level, GLint x_offset, GLint y_offset, GLint x,
                                                 GLint y, GLsizei width, GLsizei height);

struct gl_api_t {
  PFNGLTEXIMAGE3DPROC glTexImage3D = nullptr;
  PFNGLTEXSUBIMAGE3DPROC glTexSubImage3D = nullptr;
  PFNGLACTIVETEXTUREPROC glActiveTexture = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTexture = nullptr;  // same signature; gl.h keeps only this name
  PFNGLBLENDFUNCSEPARATEPROC glBlendFuncSeparate = nullptr;
  PFNGLBLENDCOLORPROC glBlendColor = nullptr;
  PFNGLGENERATEMIPMAPPROC glGenerateMipmap = nullptr;
  PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
  PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer = nullptr;
  PFNGLGENQUERIESPROC glGenQueries = nullptr;
  PFNGLBEGINQUERYPROC glBeginQuery = nullptr;
  PFNGLENDQUERYPROC glEndQuery = nullptr;
  PFNGLGETQUERYOBJECTUIVPROC glGetQueryObjectuiv = nullptr;
  PFNGLGENBUFFERSPROC glGenBuffers = nullptr;
  PFNGLBINDBUFFERPROC glBindBuffer = nullptr;
  PFNGLBUFFERDATAPROC glBufferData = nullptr;
  PFNGLDELETEBUFFERSPROC glDeleteBuffers = nullptr;
  PFNGLBUFFERSUBDATAPROC glBufferSubData = nullptr;
  PFNGLMULTIDRAWELEMENTSPROC glMultiDrawElements = nullptr;
  PFNGLGETUNIFORMLOCATIONPROC glGetUniformLocation = nullptr;
  PFNGLUNIFORM1FPROC glUniform1f = nullptr;
  PFNGLUNIFORM3FPROC glUniform3f = nullptr;
  PFNGLPROGRAMUNIFORM1FPROC glProgramUniform1f = nullptr;
  PFNGLPROGRAMUNIFORM1IPROC glProgramUniform1i = nullptr;
  PFNGLPROGRAMUNIFORM2FPROC glProgramUniform2f = nullptr;
  PFNGLPROGRAMUNIFORM3FPROC glProgramUniform3f = nullptr;
  PFNGLPROGRAMUNIFORM4FPROC glProgramUniform4f = nullptr;
  PFNGLPROGRAMUNIFORMMATRIX4FVPROC glProgramUniformMatrix4fv = nullptr;
  PFNGLPROGRAMUNIFORM1FVPROC glProgramUniform1fv = nullptr;
  PFNGLPROGRAMUNIFORM3FVPROC glProgramUniform3fv = nullptr;
  PFNGLPROGRAMUNIFORM2FVPROC glProgramUniform2fv = nullptr;
  // Through the table so the shadow map's depth copies can be watched.
  copy_tex_image_2d_fn glCopyTexImage2D = nullptr;
  copy_tex_sub_image_2d_fn glCopyTexSubImage2D = nullptr;
  // Uniforms may be written into a program without binding it.
  bool program_uniforms = false;
  bool loaded = false;
};

// The table, filled on the first call (the GL context must be current).
const gl_api_t& gl_api();

// The samples that passed an occlusion query, when its answer is in; false,
// without waiting, while it is not (or without glGetQueryObjectuiv).
bool query_samples_if_ready(std::uint32_t query, std::uint32_t& samples);

// Where the table comes from, replaceable so a test can play a driver:
// entry points by name, the context's version (major * 10 + minor) and its
// extensions. Empty members take the current SFML context's.
struct gl_lookup {
  std::function<void*(const char* name)> get_function;
  std::function<int()> version;
  std::function<bool(const char* name)> has_extension;
};
// Installs a lookup and forgets the table, so the next gl_api() fills it
// again from there; a default lookup restores SFML's.
void set_gl_lookup_for_tests(const gl_lookup& lookup);

}  // namespace map3d
