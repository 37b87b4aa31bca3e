// The colour table's rows, the reading and writing of the colour keys of config.ini and the built-in scheme.
#include "desktop/base/ColorScheme.h"

#include "fund/io/file/ini/Ini.h"

#include <string>

// One table, expanded from the header's two colour lists, drives access by slot, lookup by command
// id, and loading and saving. The slot enum expands the same lists in the same order, so a slot's
// number is its row's index and access needs no search. Rows hold member pointers instead of
// colours, so the single shared table serves every scheme object.
const ColorSlotRow (&colorSlotRows())[kColorSlotCount]
{
    // Built once, on the first call. The empty wide literal in the keyed macro joins with the
    // narrow key to make a wide string.
    static const ColorSlotRow rows[kColorSlotCount] = {
#define ORVIDE_COLOR_ROW_KEYED(Slot, key, member, r, g, b, help, menuId, otherId, variant, iconSlot) \
    {ColorSlot::Slot, L"" key, help, menuId, otherId, variant, iconSlot, &ColorScheme::member},
#define ORVIDE_COLOR_ROW_UNKEYED(Slot, member, r, g, b, menuId, otherId, variant, iconSlot) \
    {ColorSlot::Slot, nullptr, nullptr, menuId, otherId, variant, iconSlot, &ColorScheme::member},
        ORVIDE_COLOR_SETTINGS(ORVIDE_COLOR_ROW_KEYED) ORVIDE_COLORS_WITHOUT_KEY(ORVIDE_COLOR_ROW_UNKEYED)
#undef ORVIDE_COLOR_ROW_KEYED
#undef ORVIDE_COLOR_ROW_UNKEYED
    };
    return rows;
}

const ColorSlotRow* colorSlotRowOfCommandId(int id)
{
    // Rows use -1 for a missing id, so without this test -1 would match the first row lacking one.
    if (id < 0) return nullptr;
    for (const ColorSlotRow& row : colorSlotRows())
        if (row.menuId == id || row.otherId == id) return &row;
    return nullptr;
}

// The slot must be a real one: Count would index past the last row.
tz2::ColorRGBAUChar& ColorScheme::get(ColorSlot slot) { return this->*colorSlotRows()[static_cast<int>(slot)].member; }

const tz2::ColorRGBAUChar& ColorScheme::get(ColorSlot slot) const
{
    return this->*colorSlotRows()[static_cast<int>(slot)].member;
}

namespace {

struct SchemeColor {
    ColorSlot slot;
    unsigned char red, green, blue;
};

// Entries name their slots, so their order is free, and a slot left out keeps its colour.
const SchemeColor kBuiltInScheme[] = {
    {ColorSlot::Icon, 255, 255, 255},
    {ColorSlot::IconOver, 180, 180, 180},
    {ColorSlot::IconMarked, 120, 120, 120},
    {ColorSlot::IconText, 0, 0, 0},
    {ColorSlot::IconTextOver, 0, 0, 0},
    {ColorSlot::IconTextMarked, 0, 0, 0},
    {ColorSlot::IconHighlight, 0, 0, 0},
    {ColorSlot::IconHighlightOver, 0, 0, 0},
    {ColorSlot::IconHighlightMarked, 0, 0, 0},
    {ColorSlot::IconTextHighlight, 0, 0, 0},
    {ColorSlot::IconTextHighlightOver, 0, 0, 0},
    {ColorSlot::IconTextHighlightMarked, 0, 0, 0},
    {ColorSlot::Background, 255, 255, 255},
    {ColorSlot::TopBar, 150, 150, 150},
    {ColorSlot::Menu, 255, 255, 255},
    {ColorSlot::MenuOver, 140, 140, 140},
    {ColorSlot::MenuMarked, 140, 140, 140},
    {ColorSlot::MenuText, 0, 0, 0},
    {ColorSlot::MenuTextOver, 0, 0, 0},
    {ColorSlot::MenuTextMarked, 0, 0, 0},
};

// Runs parallel to the member pointers below; both must keep the same order, or a channel would be
// stored under another's key.
const wchar_t* const kChannels[3] = {L"r", L"g", L"b"};

std::uint8_t tz2::ColorRGBAUChar::*const kChannelMembers[3] = {&tz2::ColorRGBAUChar::r, &tz2::ColorRGBAUChar::g,
                                                               &tz2::ColorRGBAUChar::b};

// Key "menu" with channel 1 gives "colormenug".
std::wstring channelKey(const wchar_t* key, int channel) { return std::wstring(L"color") + key + kChannels[channel]; }

} // namespace

bool ColorScheme::load(tz2::Ini& config)
{
    tz2::IniGroup* group = config.selectGroup(L"graphics");
    if (!group) return false;
    for (const ColorSlotRow& row : colorSlotRows()) {
        // The extra colours and the top bar's colour have no key and keep their values.
        if (!row.key) continue;
        tz2::ColorRGBAUChar& color = this->*row.member;
        for (int channel = 0; channel < 3; ++channel) {
            // Read into a temporary so that the colour changes only when the read succeeds.
            unsigned char value = 0;
            if (group->getByte(channelKey(row.key, channel), value)) color.*kChannelMembers[channel] = value;
        }
    }
    return true;
}

// The results of the single writes are not collected: true means the group was found, not that
// each key was written.
bool ColorScheme::save(tz2::Ini& config) const
{
    tz2::IniGroup* group = config.selectGroup(L"graphics");
    if (!group) return false;
    for (const ColorSlotRow& row : colorSlotRows()) {
        if (!row.key) continue;
        const tz2::ColorRGBAUChar& color = this->*row.member;
        for (int channel = 0; channel < 3; ++channel)
            group->setValue(channelKey(row.key, channel), static_cast<unsigned char>(color.*kChannelMembers[channel]));
    }
    return true;
}

void ColorScheme::applyBuiltInScheme()
{
    // Replaces the whole colour, alpha included, in this object only; the config changes when the
    // scheme is saved.
    for (const SchemeColor& color : kBuiltInScheme)
        get(color.slot) = tz2::ColorRGBAUChar(color.red, color.green, color.blue, 255);
}
