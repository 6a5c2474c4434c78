// Line results remembered by the exact solver: the same line in the same state
// recurs often while probing and searching.  A direct-mapped table of fixed
// size; a new result replaces whatever held its slot.  The table starts as
// zeroed memory from the system, so that slots never used cost nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "exact/line_solver.h"

namespace plometa::exact {

class LineCache {
public:
    struct Slot {
        LineBits in;
        LineBits out;
        std::int32_t key;  // the line's number + 1; 0 in an empty slot
        bool fits;         // false: no arrangement
    };
    static_assert(std::is_trivially_copyable_v<Slot>);

    // 2^bits slots at first, growing to 2^maxBits as results are stored.  A
    // solve that ends in a millisecond touches only a small table: each page
    // of a large one costs a page fault when first written, and on a virtual
    // machine a fault costs more than solving a line.
    LineCache(int bits, int maxBits) : maxBits_(maxBits) { Allocate(bits < maxBits ? bits : maxBits); }
    ~LineCache() { std::free(slots_); }
    LineCache(const LineCache&) = delete;
    LineCache& operator=(const LineCache&) = delete;

    // The slot of (line, in); it holds their result when it Holds them.
    // Slots found before a Fill may be gone after it (the table grows).
    Slot& Find(int line, const LineBits& in) {
        std::uint64_t h = std::uint64_t(line) * 0x9E3779B97F4A7C15u;
        for (std::uint64_t w : {in.filled[0], in.filled[1], in.crossed[0], in.crossed[1]}) {
            h ^= w + 0x9E3779B97F4A7C15u + (h << 6) + (h >> 2);
        }
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9u;
        h ^= h >> 32;
        return slots_[h & mask_];
    }
    static bool Holds(const Slot& slot, int line, const LineBits& in) {
        return slot.key == line + 1 && slot.in == in;
    }
    // The next result to store: when the table has taken four times its
    // size in results it is replaced by one four times larger (the results
    // are dropped: it is a cache), before the slot is looked up.
    Slot& Store(int line, const LineBits& in) {
        if (++stored_ > 4 * (mask_ + 1) && bits_ < maxBits_) {
            std::free(slots_);
            Allocate(bits_ + 2 < maxBits_ ? bits_ + 2 : maxBits_);
        }
        Slot& slot = Find(line, in);
        slot.key = line + 1;
        slot.in = in;
        return slot;
    }

private:
    void Allocate(int bits) {
        slots_ = static_cast<Slot*>(std::calloc(std::size_t{1} << bits, sizeof(Slot)));
        if (slots_ == nullptr) throw std::bad_alloc();
        bits_ = bits;
        mask_ = (std::size_t{1} << bits) - 1;
        stored_ = 0;
    }

    Slot* slots_ = nullptr;
    std::size_t mask_ = 0;
    int bits_ = 0;
    int maxBits_;
    std::size_t stored_ = 0;  // results stored in this table
};

}  // namespace plometa::exact
