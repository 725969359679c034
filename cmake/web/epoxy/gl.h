// On the web the GL entry points are WebGL2's, reached through OpenGL ES 3.0's headers; no
// loader is needed. This folder is on the include path of the web build only.
#pragma once

#include <GLES3/gl3.h>
