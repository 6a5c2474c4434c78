// A window system without a screen: captions and menu states kept in memory
// with their design-time values, message boxes recorded (and acknowledged at
// once), no events, a counted beep, a fixed clock and no picture.  The
// command-line solver and the tests build on it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/window_system.h"

namespace plometa {

struct RecordedMessage {
    MessageIcon icon;
    std::string title;
    std::string text;
};

class MemoryWindowSystem : public WindowSystem {
public:
    MemoryWindowSystem();

    void SetCaption(Label label, std::string_view text) override;
    std::string Caption(Label label) const override;
    void SetEnabled(MenuItem item, bool enabled) override;
    bool Enabled(MenuItem item) const override;
    void SetChecked(MenuItem item, bool checked) override;
    bool Checked(MenuItem item) const override;
    void ShowMessage(MessageIcon icon, std::string_view title, std::string_view text) override;
    void ProcessEvents() override {}
    void Beep() override { ++beeps; }
    std::string TimeOfDay() override { return clock; }
    void DrawPicture() override { ++draws; }

    std::vector<RecordedMessage> messages;
    int beeps = 0;
    int draws = 0;
    std::string clock = "12:00:00";

private:
    // A caption kept in place: the short texts of the statistics, set many
    // times a second during a run, in a buffer of their own; a longer one
    // (a file name) in a string.
    class CaptionText {
    public:
        void Set(std::string_view text);
        std::string_view View() const {
            return size_ <= sizeof short_ ? std::string_view(short_, size_) : long_;
        }

    private:
        char short_[48] = {};
        std::size_t size_ = 0;
        std::string long_;
    };
    std::array<CaptionText, LabelKinds> captions_;
    std::array<bool, MenuItemKinds> enabled_{};
    std::array<bool, MenuItemKinds> checked_{};
};

}  // namespace plometa
