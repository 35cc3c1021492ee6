#pragma once
// Four pixels at once through the compilers' vector extensions (SSE2 on x86-64, NEON on ARM).
// Every lane does the same float operations in the same order as the one-pixel code beside it
// (no fused multiply-add: the baseline x86-64 has none), so the pixels come out the same.
// Internal to platform/render.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail::lanes {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U4 = uint32_t __attribute__((vector_size(16)));

inline F4 Splat(float v) {
    return F4{v, v, v, v};
}
inline U4 SplatU(uint32_t v) {
    return U4{v, v, v, v};
}
template <class V, class T>
inline V Load(const T* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V, class T>
inline void Store(T* p, V v) {
    std::memcpy(p, &v, sizeof v);
}
inline F4 Select(I4 m, F4 a, F4 b) {
    return reinterpret_cast<F4>((reinterpret_cast<I4>(a) & m) | (reinterpret_cast<I4>(b) & ~m));
}
inline U4 Select(I4 m, U4 a, U4 b) {
    const U4 um = reinterpret_cast<U4>(m);
    return (a & um) | (b & ~um);
}
inline bool Any(I4 m) {
#if defined(__SSE2__)
    return _mm_movemask_ps(reinterpret_cast<__m128>(m)) != 0;
#else
    return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
}
// A channel held to 0..255 and truncated, as the one-pixel packing does.
inline U4 Channel(F4 v) {
    const F4 top = Splat(255.0f), zero = Splat(0.0f);
    v = Select(v >= top, top, Select(v <= zero, zero, v));
    return reinterpret_cast<U4>(__builtin_convertvector(v, I4));
}
// Opaque 0xAARRGGBB.
inline U4 Pack(F4 r, F4 g, F4 b) {
    return SplatU(0xFF000000u) | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}
// One 8-bit channel of packed pixels as floats 0..255.
inline F4 Byte(U4 v, int shift) {
    return __builtin_convertvector(reinterpret_cast<I4>((v >> shift) & SplatU(255u)), F4);
}

}  // namespace engine::detail::lanes
