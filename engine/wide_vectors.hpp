#pragma once

// Marks a function of independent arithmetic over arrays to be compiled twice
// on x86-64, for the baseline (SSE2) and for AVX2, with the loader choosing
// the AVX2 copy where the processor has it: twice as many values per
// instruction. Both copies perform the same IEEE operations on the same
// values in the same order per value; AVX2 brings no fused multiply-add (that
// is a separate extension, never enabled here), so no result depends on which
// copy runs.
//
// It also matters to the loop that reads the array next: values written with
// 32-byte stores and read back with 16-byte loads measured slower than either
// width throughout.
#if defined(__x86_64__)
#define TAVRO_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define TAVRO_WIDE_VECTORS
#endif
