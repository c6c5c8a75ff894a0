#pragma once
// Pixel loops built twice by the compiler, for every x86-64 and for AVX2,
// the one the processor has picked when the program loads: a loop over a
// screen's rows moves twice the pixels per instruction where it can.

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GDI_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define GDI_WIDE_LOOP
#endif
