#pragma once
// The editor's main module: every part of it in one include.

#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#if __has_include("core/modKorviEffects.h")
#include "core/modKorviEffects.h"
#endif
