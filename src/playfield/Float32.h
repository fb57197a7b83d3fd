#pragma once

// Rounds a value to the nearest 32-bit float and makes the optimiser keep that rounding.
//
// A plain static_cast<float> is not enough in every build: GCC 12's SLP vectoriser, pairing the x
// and y halves of a computation, has been seen to carry the difference on in double and skip the
// narrowing between, which moves the ball by a unit in the last place and, over a level, by many
// pixels. The empty asm makes the float itself an input the compiler cannot see through, so the
// rounded value is what every later step reads. It costs no instruction of its own.
inline float Float32(double v)
{
    float f = static_cast<float>(v);
#if defined(__GNUC__) && (defined(__x86_64__) || (defined(__i386__) && defined(__SSE_MATH__)))
    asm("" : "+x"(f));
#elif defined(__GNUC__) && defined(__aarch64__)
    asm("" : "+w"(f));
#else
    volatile float kept = f;
    f = kept;
#endif
    return f;
}
