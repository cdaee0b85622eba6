// The export sheet's value of one format setting: a boolean, or a scale that is either one of the
// setting's presets or the number a custom text reads as. The preset chosen before and the custom text
// are both kept, so going back and forth between them loses nothing.
#pragma once

#include <string>
#include <variant>

namespace vantiro {

struct ExportSettingField {
    struct Scale {
        bool isCustom = false;
        double preset = 1;
        std::string customText;

        bool operator==(const Scale&) const = default;
    };
    std::variant<bool, Scale> value;

    static ExportSettingField boolean(bool b) { return {b}; }
    static ExportSettingField scale(bool isCustom, double preset, std::string customText) {
        return {Scale{isCustom, preset, std::move(customText)}};
    }
    const bool* asBoolean() const { return std::get_if<bool>(&value); }
    const Scale* asScale() const { return std::get_if<Scale>(&value); }

    bool operator==(const ExportSettingField&) const = default;
};

} // namespace vantiro
