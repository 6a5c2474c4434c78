#include "model/window_system.h"

#include <cstring>

#include "model/memory_window_system.h"
#include "model/model.h"

namespace plometa {

const std::array<MenuItemDesign, MenuItemKinds> MenuItemDesigns = {{
    {MenuItem::LoadFileCWD, "LoadFileCWD", "Загрузить файл", true, false},
    {MenuItem::ExitFromProgram, "ExitFromProgram", "Выход", true, false},
    {MenuItem::ShowWindowOfPicture, "ShowWindowOfPicture", "Показать окно картинки", true, false},
    {MenuItem::DrawKresty, "DrawKresty", "Рисовать крестики", true, true},
    {MenuItem::DrawGrid, "DrawGrid", "Рисовать cетку", true, true},  // Latin "c"
    {MenuItem::UsualColor, "UsualColor", "Обычный", true, true},
    {MenuItem::BlackColor, "BlackColor", "Чёрный", true, false},
    {MenuItem::UsuallBack, "UsuallBack", "Обычный", true, true},
    {MenuItem::WhiteBack, "WhiteBack", "Белый", true, false},
    {MenuItem::ClearPicture, "ClearPicture", "Очистить картинку", true, false},
    {MenuItem::SkipThis, "SkipThis", "Пропустить", false, false},
    {MenuItem::BreakWork, "BreakWork", "Прервать работу", false, false},
    {MenuItem::GiveMeSound, "GiveMeSound", "Подать звук по окончании", true, true},
    {MenuItem::ShowLabel, "ShowLabel", "Показать подсказку", true, false},
    {MenuItem::ShowSmallHelp, "ShowSmallHelp", "О программе (Help)", true, false},
}};

const std::array<LabelDesign, LabelKinds> LabelDesigns = {{
    {Label::Label2, "Label2", "Встроенный"},
    {Label::Label4, "Label4", "?"},
    {Label::Label6, "Label6", "?"},
    {Label::Label8, "Label8", "?"},
    {Label::Label10, "Label10", "Нет"},
    {Label::Label12, "Label12", "?"},
    {Label::Label14, "Label14", "?"},
    {Label::Label16, "Label16", "?"},
    {Label::Label18, "Label18", "?"},
    {Label::Label20, "Label20", "Нет"},
    {Label::Label21, "Label21", "?"},
    {Label::Label22, "Label22", "?"},
}};

const char* LabelName(Label label) { return LabelDesigns[static_cast<int>(label)].name; }
const char* MenuItemName(MenuItem item) { return MenuItemDesigns[static_cast<int>(item)].name; }

namespace {
WindowSystem* installed = nullptr;
}

WindowSystem& Ui() {
    if (installed == nullptr) {
        static MemoryWindowSystem fallback;
        return fallback;
    }
    return *installed;
}

void InstallWindowSystem(WindowSystem* ws) { installed = ws; }

bool RunInProgress() { return !Ui().Enabled(MenuItem::LoadFileCWD); }
bool PuzzleSolved() { return Ui().Caption(Label::Label20) == "Да"; }
bool MarkingAllowed() { return Model.StopRequested == True; }

MemoryWindowSystem::MemoryWindowSystem() {
    for (const auto& d : LabelDesigns) captions_[static_cast<int>(d.label)].Set(d.caption);
    for (const auto& d : MenuItemDesigns) {
        enabled_[static_cast<int>(d.item)] = d.enabled;
        checked_[static_cast<int>(d.item)] = d.checked;
    }
}

void MemoryWindowSystem::CaptionText::Set(std::string_view text) {
    size_ = text.size();
    if (size_ <= sizeof short_) {
        std::memcpy(short_, text.data(), size_);
    } else {
        long_.assign(text.data(), size_);
    }
}

void MemoryWindowSystem::SetCaption(Label label, std::string_view text) {
    captions_[static_cast<int>(label)].Set(text);
}
std::string MemoryWindowSystem::Caption(Label label) const {
    return std::string(captions_[static_cast<int>(label)].View());
}
void MemoryWindowSystem::SetEnabled(MenuItem item, bool enabled) {
    enabled_[static_cast<int>(item)] = enabled;
}
bool MemoryWindowSystem::Enabled(MenuItem item) const { return enabled_[static_cast<int>(item)]; }
void MemoryWindowSystem::SetChecked(MenuItem item, bool checked) {
    checked_[static_cast<int>(item)] = checked;
}
bool MemoryWindowSystem::Checked(MenuItem item) const { return checked_[static_cast<int>(item)]; }

void MemoryWindowSystem::ShowMessage(MessageIcon icon, std::string_view title, std::string_view text) {
    messages.push_back({icon, std::string(title), std::string(text)});
}

}  // namespace plometa
