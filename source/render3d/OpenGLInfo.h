// The OpenGL driver in use: vendor, renderer, versions and acceleration.
#pragma once

#include <optional>

#include "error/MessageLog.h"

// The driver's details; nullopt when no OpenGL context can be made.
std::optional<OpenGLProbe> getOpenGLInfo();
