#!/usr/bin/env python3
"""An independent model of the compressed column decoder: code bytes to coefficients,
the integer Daubechies-4 inverse on blocks of 1024, and the sample bytes. Writes
wavelet_model_cases.inc, which wavelet_column_test.cpp compares against.

    python3 tests/sonar/replay/wavelet_model.py > tests/sonar/replay/wavelet_model_cases.inc
"""

I32_MIN, I32_MAX = -(1 << 31), (1 << 31) - 1
BLOCK = 1024


def clamp(v):
    return max(I32_MIN, min(I32_MAX, v))


def coefficients(codes, scale, count):
    out = []
    for b in codes:
        if len(out) >= count:
            break
        if b >= 128:
            out.extend([0] * ((b & 127) + 1))
        else:
            out.append(clamp((b - 64) * scale))
    out = out[:count]
    return out + [0] * (count - len(out))


def inverse_step(c, length):
    half = length // 2
    s, d = c[:half], c[half:length]
    new = []
    for i in range(half):
        # Python's negative index -1 is the wrap to half - 1; >> is arithmetic.
        new.append(clamp((214 * d[i - 1] + 124 * s[i] - 32 * d[i] + 57 * s[i - 1]) >> 8))
        new.append(clamp((214 * s[i] - 124 * d[i - 1] - 57 * d[i] - 32 * s[i - 1]) >> 8))
    return new + c[length:]


def decode(codes, scale, count):
    coeffs = coefficients(codes, scale, count)
    values = []
    for start in range(0, count, BLOCK):
        block = coeffs[start:start + BLOCK]
        block += [0] * (BLOCK - len(block))
        length = 4
        while length <= BLOCK:
            block = inverse_step(block, length)
            length *= 2
        values.extend(block[:min(BLOCK, count - start)])
    samples = [0 if (v >> 8) < 8 else 255 if (v >> 8) > 255 else v >> 8 for v in values]
    return values, samples


def lcg_bytes(seed, n, pick):
    out, x = [], seed
    for _ in range(n):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(pick(x >> 8))
    return out


def smooth_codes(r):
    # mostly small coefficients near 64, a zero run now and then
    return 0x80 | (r % 20) if r % 7 == 0 else 64 + (r % 21) - 10


CASES = [
    ("one block, small coefficients", lcg_bytes(1, 700, smooth_codes), 300, 1024),
    ("two blocks, the second padded", lcg_bytes(2, 1400, smooth_codes), 256, 2000),
    ("any byte, big scale", lcg_bytes(3, 1100, lambda r: r % 256), 70000, 1024),
    ("the largest scale clamps", lcg_bytes(4, 1024, lambda r: r % 128), 0xFFFFFFFF, 1024),
    ("codes end early", [64 + 40, 0xFF, 64 - 30, 64 + 63, 0], 1 << 12, 100),
]


def main():
    print("// Written by wavelet_model.py; do not edit.")
    for index, (label, codes, scale, count) in enumerate(CASES):
        values, samples = decode(codes, scale, count)
        print("static const u8 kModelCodes%d[] = {%s};" % (index, ", ".join(map(str, codes))))
        print("static const i32 kModelValues%d[] = {%s};" % (index, ", ".join(map(str, values))))
        print("static const u8 kModelSamples%d[] = {%s};" % (index, ", ".join(map(str, samples))))
    print("static const tModelCase kModelCases[] = {")
    for index, (label, codes, scale, count) in enumerate(CASES):
        print('    {"%s", kModelCodes%d, %d, %du, %d, kModelValues%d, kModelSamples%d},'
              % (label, index, len(codes), scale, count, index, index))
    print("};")


if __name__ == "__main__":
    main()
