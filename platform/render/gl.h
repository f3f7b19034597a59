// render/gl.h: the GLES 3.0 API for the render module's own sources. Only .cpp files of
// platform/render include it, so no other module compiles the GL headers.
#pragma once

#include <GLES3/gl3.h>
