// The form of a Russian noun that agrees with a count, for the texts that
// say how many: 1, 21, 101 клетка; 2-4, 22-24 клетки; 0, 5-20, 25-30 клеток
// (11 to 14 take the last form whatever their last digit).
#pragma once

namespace plometa {

inline const char* CountedWord(long long count, const char* one, const char* few, const char* many) {
    const long long lastTwo = count % 100;
    const long long last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return many;
    if (last == 1) return one;
    if (last >= 2 && last <= 4) return few;
    return many;
}

}  // namespace plometa
