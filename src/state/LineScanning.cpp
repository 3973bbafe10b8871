#include "state/LineScanning.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

namespace brevane {

namespace {

bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

#if defined(__SSE2__)
// The inverse of 5^k modulo 2^64, for k from 0 to 15: a multiple of 5^k is
// divided by it exactly with one multiplication.
constexpr uint64_t inverseOfPowerOfFive(int k) {
  uint64_t power = 1;
  for (int n = 0; n < k; ++n) power *= 5;
  // Newton's steps double the correct low bits: 3, 6, ... past 64.
  uint64_t inverse = power;
  for (int step = 0; step < 5; ++step) inverse *= 2 - power * inverse;
  return inverse;
}

constexpr auto kInversesOfPowersOfFive = [] {
  std::array<uint64_t, 16> inverses{};
  for (int k = 0; k < 16; ++k) inverses[k] = inverseOfPowerOfFive(k);
  return inverses;
}();

// The sixteen bytes at `at`, less '0' each: a digit's value, any other byte
// above 9.
__m128i digitValuesOfSixteen(const char* at) {
  return _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm_set1_epi8('0'));
}

// How many decimal digits `values` (digitValuesOfSixteen's) begin with.
int leadingDigits(__m128i values) {
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
  return std::countr_one(static_cast<unsigned>(_mm_movemask_epi8(digit)));
}

// The number that the first `digits` (1 to 15) of `values` make, without a
// branch. The bytes after them are cleared, so that the sixteen make the
// number times 10^(16 - digits); their pairs, fours and eights are summed
// side by side, and the power of ten is divided out exactly: its power of
// two by a shift, its power of five by a multiplication.
uint64_t valueOfLeadingDigits(__m128i values, int digits) {
  const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i kept =
      _mm_and_si128(values, _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(digits))));
  // Each 16-bit lane holds two digits, the first in its low byte.
  const __m128i pairs =
      _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(kept, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                    _mm_srli_epi16(kept, 8));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32((1 << 16) | 100));
  const __m128i eights =
      _mm_add_epi64(_mm_mul_epu32(fours, _mm_set1_epi32(10000)), _mm_srli_epi64(fours, 32));
  uint64_t halves[2];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(halves), eights);
  const uint64_t scaled = halves[0] * 100000000 + halves[1];
  const int zeros = 16 - digits;
  return (scaled >> zeros) * kInversesOfPowersOfFive[static_cast<size_t>(zeros)];
}
#endif

// readInteger's work, in this file so that readRow takes it in line: a
// call for each of a record's 47 numbers costs more than its digits.
inline const char* readNumber(const char* begin, const char* end, const char* readable,
                              int32_t* value) {
  const char* at = begin;
  while (at != end && isAsciiSpace(*at)) ++at;
  *value = 0;
  if (at == end) return at;
  // The sign without a branch: half of the numbers of a saved state may be
  // negative, in no order a branch could learn.
  const bool negative = *at == '-';
  at += negative || *at == '+';
  if (at == end || *at < '0' || *at > '9') return at;
  const uint64_t limit = negative ? uint64_t{2147483648} : uint64_t{2147483647};
  uint64_t magnitude = 0;
#if defined(__SSE2__)
  // Up to fifteen digits in a line of straight code: the lengths of the
  // numbers vary too much for loops over their digits to be predicted, and
  // reading the numbers is most of loading a saved state. Leading zeros
  // count for nothing; fifteen digits stay exact in 64 bits, and any number
  // of more than ten significant digits is beyond the limit.
  if (readable - at >= 16) {
    const __m128i values = digitValuesOfSixteen(at);
    const int digits =
        std::min(leadingDigits(values), static_cast<int>(std::min<ptrdiff_t>(end - at, 16)));
    if (digits < 16) {
      magnitude = valueOfLeadingDigits(values, digits);
      at += digits;
      *value = magnitude > limit ? (negative ? std::numeric_limits<int32_t>::min()
                                             : std::numeric_limits<int32_t>::max())
                                 : static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                                                 : static_cast<int64_t>(magnitude));
      return at;
    }
  }
#endif
  (void)readable;
  // One digit at a time, for a number at the end of what may be read or one
  // of sixteen digits or more. Leading zeros count for nothing; past ten
  // significant digits the value is beyond the range whatever follows, and
  // only the end of the digits is still wanted.
  while (at != end && *at == '0') ++at;
  const char* significant = at;
  while (at != end && static_cast<unsigned char>(*at - '0') < 10 && at - significant < 11) {
    magnitude = magnitude * 10 + static_cast<unsigned>(*at - '0');
    ++at;
  }
  while (at != end && static_cast<unsigned char>(*at - '0') < 10) ++at;
  if (at - significant > 10 || magnitude > limit) {
    *value = negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  } else {
    *value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                           : static_cast<int64_t>(magnitude));
  }
  return at;
}

}  // namespace

const char* readInteger(const char* begin, const char* end, int32_t* value) {
  return readNumber(begin, end, end, value);
}

const char* readInteger(const char* begin, const char* end, const char* readable, int32_t* value) {
  return readNumber(begin, end, readable, value);
}

void readRow(const char* begin, const char* end, const char* readable, int32_t (&fields)[4]) {
  const char* at = begin;
  int column = 0;
  for (;;) {
    const char* const after = readNumber(at, end, readable, &fields[column]);
    if (++column == 4) return;
    // Nothing that a number takes is a ";": the next field starts after the
    // first ";" from where this number ended, most often one blank on.
    if (after != end && *after == ';') {
      at = after + 1;
    } else if (end - after >= 2 && after[0] == ' ' && after[1] == ';') {
      at = after + 2;
    } else {
      const void* const semicolon = std::memchr(after, ';', static_cast<size_t>(end - after));
      if (semicolon == nullptr) break;
      at = static_cast<const char*>(semicolon) + 1;
    }
  }
  // The fields that the line lacks.
  std::fill(fields + column, fields + 4, 0);
}

int findStartsAfter(char byte, const char* from, const char* end, int most, const char** starts) {
  int found = 0;
  const char* at = from;
#if defined(__SSE2__)
  // Sixteen bytes compared at once; each one sought is a bit of the mask.
  const __m128i sought = _mm_set1_epi8(byte);
  while (found < most && end - at >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, sought)));
         mask != 0 && found < most; mask &= mask - 1) {
      starts[found++] = at + std::countr_zero(mask) + 1;
    }
    if (found == most) return found;
    at += 16;
  }
#endif
  while (found < most) {
    const void* next = std::memchr(at, byte, static_cast<size_t>(end - at));
    if (next == nullptr) break;
    at = static_cast<const char*>(next) + 1;
    starts[found++] = at;
  }
  return found;
}

int findLineStarts(const char* from, const char* end, int most, const char** starts) {
  return findStartsAfter('\n', from, end, most, starts);
}
namespace {

// The end of skipping line feeds, one memchr each: `count` of them were
// stepped over before `at`, the last ending at `after`.
const char* skipTheRest(const char* at, const char* end, int most, int count, const char* after,
                        int* found) {
  while (count < most) {
    const void* lineFeed = std::memchr(at, '\n', static_cast<size_t>(end - at));
    if (lineFeed == nullptr) break;
    at = static_cast<const char*>(lineFeed) + 1;
    after = at;
    ++count;
  }
  *found = count;
  return after;
}

}  // namespace

const char* skipLineFeeds(const char* from, const char* end, int most, int* found) {
  int count = 0;
  const char* after = from;
  const char* at = from;
#if defined(__SSE2__)
  // The line feeds of sixty-four bytes are counted by summing the bytes of
  // the four comparisons (a line feed's is -1), with no popcount instruction
  // that the baseline processor may lack; only the block that holds the
  // last one wanted, or the last block with any, is looked at bit by bit.
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const auto compare = [&lineFeed](const char* p) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lineFeed);
  };
  const auto maskOf = [&compare](const char* p) {
    uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
      mask |=
          static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(compare(p + 16 * part))))
          << (16 * part);
    }
    return mask;
  };
  const char* lastWithAny = nullptr;
  while (count < most && end - at >= 64) {
    const __m128i sum = _mm_add_epi8(_mm_add_epi8(compare(at), compare(at + 16)),
                                     _mm_add_epi8(compare(at + 32), compare(at + 48)));
    const __m128i counts =
        _mm_sad_epu8(_mm_sub_epi8(_mm_setzero_si128(), sum), _mm_setzero_si128());
    const int here = _mm_cvtsi128_si32(counts) + _mm_cvtsi128_si32(_mm_srli_si128(counts, 8));
    if (count + here < most) {
      count += here;
      if (here != 0) lastWithAny = at;
      at += 64;
      continue;
    }
    uint64_t mask = maskOf(at);
    for (int skip = most - count - 1; skip > 0; --skip) mask &= mask - 1;
    *found = most;
    return at + std::countr_zero(mask) + 1;
  }
  if (lastWithAny != nullptr) after = lastWithAny + 64 - std::countl_zero(maskOf(lastWithAny));
#endif
  return skipTheRest(at, end, most, count, after, found);
}

}  // namespace brevane
