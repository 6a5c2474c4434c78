// Builds the short captions of the statistics panel in a fixed buffer, so
// that keeping the panel current costs no allocation per line.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace plometa {

class CaptionText {
public:
    CaptionText& operator<<(std::string_view text) {
        const std::size_t n = std::min(text.size(), sizeof buffer_ - size_);
        std::memcpy(buffer_ + size_, text.data(), n);
        size_ += n;
        return *this;
    }
    CaptionText& operator<<(int number) {
        size_ = static_cast<std::size_t>(
            std::to_chars(buffer_ + size_, buffer_ + sizeof buffer_, number).ptr - buffer_);
        return *this;
    }
    std::string_view view() const { return {buffer_, size_}; }

private:
    char buffer_[128];
    std::size_t size_ = 0;
};

}  // namespace plometa
