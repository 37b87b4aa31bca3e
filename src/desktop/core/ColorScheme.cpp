// The colour table's rows and the reading and writing of the colour keys of config.ini.
#include "desktop/core/ColorScheme.h"

#include "fund/io/file/ini/Ini.h"

#include <string>

const ColorSlotRow (&colorSlotRows())[kColorSlotCount]
{
    // The ColorSlot enum expands the same two lists in the same order, settings first, so a slot's
    // number is also its row's index; both places must keep that order.
    static const ColorSlotRow rows[kColorSlotCount] = {
#define ORVIDE_COLOR_ROW_KEYED(Slot, key, member, r, g, b, help, menuId, variant, iconSlot) \
    {ColorSlot::Slot, L"" key, help, menuId, variant, iconSlot, &ColorScheme::member},
#define ORVIDE_COLOR_ROW_UNKEYED(Slot, member, r, g, b, menuId, variant, iconSlot) \
    {ColorSlot::Slot, nullptr, nullptr, menuId, variant, iconSlot, &ColorScheme::member},
        ORVIDE_COLOR_SETTINGS(ORVIDE_COLOR_ROW_KEYED) ORVIDE_COLORS_WITHOUT_KEY(ORVIDE_COLOR_ROW_UNKEYED)
#undef ORVIDE_COLOR_ROW_KEYED
#undef ORVIDE_COLOR_ROW_UNKEYED
    };
    return rows;
}

const ColorSlotRow* colorSlotRowOfMenuId(int menuId)
{
    if (menuId < 0) return nullptr;
    for (const ColorSlotRow& row : colorSlotRows())
        if (row.menuId == menuId) return &row;
    return nullptr;
}

// The slot picks the row and the row's member pointer picks the colour in this scheme: Icon is 8,
// row 8 points to m_ColorIcon. Count is no slot and would index past the table.
tz2::ColorRGBAUChar& ColorScheme::get(ColorSlot slot) { return this->*colorSlotRows()[static_cast<int>(slot)].member; }

const tz2::ColorRGBAUChar& ColorScheme::get(ColorSlot slot) const
{
    return this->*colorSlotRows()[static_cast<int>(slot)].member;
}

namespace {

const wchar_t* const kChannels[3] = {L"r", L"g", L"b"};

// Runs parallel to kChannels: one channel index picks both the key's last letter and the byte it
// stands for, so the two arrays must keep the same order.
std::uint8_t tz2::ColorRGBAUChar::*const kChannelMembers[3] = {&tz2::ColorRGBAUChar::r, &tz2::ColorRGBAUChar::g,
                                                               &tz2::ColorRGBAUChar::b};

// For the key "menuover" and channel 2 this gives "colormenuoverb".
std::wstring channelKey(const wchar_t* key, int channel) { return std::wstring(L"color") + key + kChannels[channel]; }

} // namespace

bool ColorScheme::load(tz2::Ini& config)
{
    tz2::IniGroup* group = config.selectGroup(L"graphics");
    if (!group) return false;
    for (const ColorSlotRow& row : colorSlotRows()) {
        // Rows without a key, the icons' extra colours and the top bar's, keep the value they had.
        if (!row.key) continue;
        tz2::ColorRGBAUChar& color = this->*row.member;
        for (int channel = 0; channel < 3; ++channel) {
            unsigned char value = 0;
            // Each channel stands alone: on a default scheme, a group holding only coloriconr=10
            // makes the icon colour 10, 255, 255.
            if (group->getByte(channelKey(row.key, channel), value)) color.*kChannelMembers[channel] = value;
        }
    }
    return true;
}

bool ColorScheme::save(tz2::Ini& config) const
{
    tz2::IniGroup* group = config.selectGroup(L"graphics");
    // Checked before the first write, so a failed save has changed no value.
    if (!group) return false;
    for (const ColorSlotRow& row : colorSlotRows()) {
        if (!row.key) continue;
        const tz2::ColorRGBAUChar& color = this->*row.member;
        for (int channel = 0; channel < 3; ++channel)
            group->setValue(channelKey(row.key, channel), static_cast<unsigned char>(color.*kChannelMembers[channel]));
    }
    return true;
}
