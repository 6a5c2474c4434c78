// Lines as bit sets, for the word-parallel line solvers: a line of L cells
// has L + 1 prefixes (the first p cells, p = 0..L); a set of prefixes, or of
// cells, is a word with bit p for prefix p (cell p), a 64-bit word for lines
// shorter than 63 cells and a 128-bit one up to the longest.
#pragma once

#include <cstdint>

namespace plometa::exact::words {

__extension__ typedef unsigned __int128 Word128;

template <class W>
constexpr int WidthOf = static_cast<int>(sizeof(W) * 8);

// Bits 0..count-1.
template <class W>
W Low(int count) {
    return count >= WidthOf<W> ? ~W{0} : (W{1} << count) - 1;
}

inline std::uint64_t Reverse(std::uint64_t x) {
    x = ((x >> 1) & 0x5555555555555555u) | ((x & 0x5555555555555555u) << 1);
    x = ((x >> 2) & 0x3333333333333333u) | ((x & 0x3333333333333333u) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((x & 0x0F0F0F0F0F0F0F0Fu) << 4);
    return __builtin_bswap64(x);
}
inline Word128 Reverse(Word128 x) {
    return (Word128(Reverse(static_cast<std::uint64_t>(x))) << 64) |
           Reverse(static_cast<std::uint64_t>(x >> 64));
}

inline int LowestBit(std::uint64_t x) { return __builtin_ctzll(x); }
inline int LowestBit(Word128 x) {
    const auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(x >> 64));
}

// Cells i whose run of `len` cells ending at i (i - len + 1 .. i) lies in
// `free`: pieces of 1, 2, 4, … cells put end to end.
template <class W>
W RunEnds(W free, int len) {
    W result = ~W{0};
    W run = free;  // runs of b cells ending at each bit
    int shift = 0;
    for (int b = 1;; b <<= 1) {
        if (len & b) {
            result &= run << shift;
            shift += b;
        }
        if ((b << 1) > len) return result;
        run &= run << b;
    }
}

// Bits i with a bit of x among i + 1 .. i + len: the cells a block of `len`
// covers, from the prefixes it ends.
template <class W>
W CoveredBy(W x, int len) {
    W result = 0;
    W any = x;  // x over b bits from each bit up
    int shift = 1;
    for (int b = 1;; b <<= 1) {
        if (len & b) {
            result |= any >> shift;
            shift += b;
        }
        if ((b << 1) > len) return result;
        any |= any >> b;
    }
}

// A block as the forward half sees it: its length, the cells it may cover,
// and whether a background (empty) cell must come before it.
template <class W>
struct WordBlock {
    int len;
    W cells;
    bool gap;
};

// The forward half: heads[k] (k = 0..n) is the set of prefixes that hold
// blocks 1..k with their other cells background; ends[k] those that end
// exactly with block k; block(k) gives block k (from 1).  False when no
// prefix holds them all.  A prefix follows from the one before it over a
// background cell: that extension is a carry, adding the ends to the run of
// allowed prefixes flips the run from each lowest end up, in one addition.
template <class W, class BlockOf>
bool ForwardHalf(int n, int L, W background, BlockOf block, W* heads, W* ends) {
    const W prefixes = Low<W>(L + 1);
    const W notBackground = ~background & Low<W>(L);
    const W extend = background << 1;  // prefix p + 1 from prefix p: cell p background
    heads[0] = Low<W>((notBackground != 0 ? LowestBit(notBackground) : L) + 1);
    for (int k = 1; k <= n; ++k) {
        const WordBlock<W> b = block(k);
        // Where block k can start: after a prefix holding the blocks before
        // it, and a background cell where it needs one.
        const W starts = b.gap ? (heads[k - 1] & background) << 1 : heads[k - 1];
        const W end = (starts << b.len) & (RunEnds(b.cells, b.len) << 1) & prefixes;
        const W allowed = end | extend;
        ends[k] = end;
        heads[k] = (((allowed + end) ^ allowed) | end) & allowed;
        if (heads[k] == 0) return false;
    }
    return ((heads[n] >> L) & 1) != 0;
}

}  // namespace plometa::exact::words
