/* The operand table the parts of the sampled i64 programs share: edge values, then
   pseudo-random ones. */
static const T V[] = {
    (i64)0x0000000000000000ULL, (i64)0x0000000000000001ULL, (i64)0xffffffffffffffffULL,
    (i64)0x0000000000000002ULL, (i64)0x8000000000000000ULL, (i64)0x7fffffffffffffffULL,
    (i64)0x8000000000000001ULL, (i64)0xfffffffffffffffeULL, (i64)0x00000000000000ffULL,
    (i64)0x0000000000000100ULL, (i64)0x000000000000007fULL, (i64)0x0000000000000080ULL,
    (i64)0x000000000000ffffULL, (i64)0x0000000000010000ULL, (i64)0x00000000ffff0000ULL,
    (i64)0x00000000ffffffffULL, (i64)0x0000000100000000ULL, (i64)0x0062f521fef50d3dULL,
    (i64)0x1eda33d14ecf6b71ULL, (i64)0x01c3b2ad4f095b11ULL, (i64)0x9e1883f7be1a7fe6ULL,
    (i64)0xffffffffffff1a10ULL, (i64)0xffffff44eebd06f9ULL, (i64)0xffffffdf853397fbULL
};
