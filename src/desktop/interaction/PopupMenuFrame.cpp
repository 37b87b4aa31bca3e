// The popup menu frame: building, showing, closing, animating, laying out and hit-testing one menu.
#include "desktop/interaction/PopupMenuFrame.h"

#include "app/DirectoryManager.h"
#include "app/window/HelperPlacement.h"
#include "desktop/base/ColorScheme.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "scene/SceneHost.h"
#include "scene/graphic/Font.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "scene/texture/TextureManager.h"

#include <algorithm>

// The texture names are relative to the textures folder, which `textureFile` puts in front of
// them.
const wchar_t* const PopupMenuFrame::BackgroundTexture = L"gui/menuback.dds";
const wchar_t* const PopupMenuFrame::ShadowTexture = L"gui/menubackshadow.dds";
const wchar_t* const PopupMenuFrame::HighlightTexture = L"colors/white.dds";
const int PopupMenuFrame::RowFormat = tz2::Text::CenterVertically;

namespace {

const int kFontSize = 10;
// Row height as a multiple of the reference text's height: a text 20 pixels high gives rows of 26
// pixels.
const float kRowHeightFactor = 1.3f;
const int kWidthPaddingPx = 16;
// The texts stand this far inside the panel's left and right edges (the
// width's padding shared between them).
const float kMarginPx = kWidthPaddingPx / 2.0f;
const int kHeightPaddingPx = 8;
// Half of `kHeightPaddingPx`, so the 4 pixels above the first row leave the same 4 below the last
// one. Change the two together.
const int kFirstRowOffsetPx = 4;
// The gap between two texts of a line, as a part of the row font's text
// height.
const float kGapOfTextHeight = 0.75f;
const unsigned char kBackgroundAlpha = 230;
const unsigned char kHighlightAlpha = 200;
const unsigned char kTextAlpha = 255;
// The built colours last only until layout, hover and hit test put the colour scheme's in their
// place.
const tz2::ColorRGBAUChar kBuiltHighlight{130, 130, 130, 180};
const tz2::ColorRGBAUChar kBuiltText{0, 0, 0, 255};

// Takes only red, green and blue from the scheme; the alpha comes from the constants above,
// whatever the scheme's colour carries.
tz2::ColorRGBAUChar withAlpha(const tz2::ColorRGBAUChar& color, unsigned char alpha)
{
    return tz2::ColorRGBAUChar(color.r, color.g, color.b, alpha);
}

// The renderer's size in pixels, at least 1 so that lengths stay finite.
float rendererWidth() { return float(std::max(1, tz2::getSceneHost().getRendererWidth())); }
float rendererHeight() { return float(std::max(1, tz2::getSceneHost().getRendererHeight())); }

// Rectangles are fractions of the renderer's size, with 1 at the right and bottom edges. A length
// in pixels has to be divided by `rendererWidth` or `rendererHeight` before it is added to one.
float width(const tz2::RectFloat& rect) { return rect.right - rect.left; }
float height(const tz2::RectFloat& rect) { return rect.bottom - rect.top; }

// "data/textures/" + file, through the named folder when it is registered.
tz2::Filename textureFile(const wchar_t* file)
{
    std::wstring folder;
    if (!tz2::getDirectoryManager().getPathWithSlash(folder, "textures", false)) folder = L"data/textures/";
    return tz2::Filename((folder + file).c_str());
}

// Linking happens here, so the order of the calls in `build` is the drawing order. Without a
// texture manager or a texture the sprite is still linked and returned, only without a texture.
tz2::PtrOf<tz2::Sprite> makeSprite(tz2::Node& bar, const wchar_t* file, const tz2::ColorRGBAUChar& color)
{
    tz2::PtrOf<tz2::Sprite> sprite = tz2::makePtr<tz2::Sprite>();
    bar.addLink(sprite.get(), tz2::tags::PropRenderingOperationDraw());
    if (tz2::TextureManager* textures = tz2::getSceneHost().getTextureManager())
        if (tz2::Texture* texture = textures->getTexture(textureFile(file), false)) sprite->setTexture(texture, true);
    sprite->setColor(color);
    return sprite;
}

} // namespace

const PopupMenuRow* PopupMenuDescription::findRow(int id) const
{
    for (const PopupMenuRow& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}

// Tells `build` how many partner bars it needs. With rows 1 -> 2 -> 3 the lengths are 2, 1 and 0,
// so the answer is 2; two rows naming each other stop at 2, the number of rows.
int PopupMenuDescription::longestPartnerChain() const
{
    int longest = 0;
    for (const PopupMenuRow& row : rows) {
        // A chain is never longer than the rows (nor runs round).
        int length = 0;
        for (const PopupMenuRow* at = &row; at && at->partnerId >= 0 && length < int(rows.size());
             at = findRow(at->partnerId))
            ++length;
        longest = std::max(longest, length);
    }
    return longest;
}

PopupMenuFrame::PopupMenuFrame(const PopupMenuDescription& description, PopupMenuHost& host)
    : m_Description(description), m_Host(host)
{}

// ---- Build ------------------------------------------------------------------

tz2::Text* PopupMenuFrame::makeRowText(const std::wstring& text)
{
    // The text starts hidden and is shown by `showRows`. Callers take the returned pointer into a
    // `PtrOf` of their own at once.
    const tz2::PtrOf<tz2::Text> made = tz2::makePtr<tz2::Text>();
    made->setText(text);
    made->fitToText();
    made->setVisible(false);
    made->setColor(kBuiltText);
    m_Host.getBar()->addLink(made.get(), tz2::tags::PropRenderingOperationDraw());
    return made.get();
}

void PopupMenuFrame::build()
{
    tz2::Node* bar = m_Host.getBar();
    // Building twice would link a second set of sprites and texts into the bar, so a built menu is
    // left alone.
    if (isBuilt() || !bar) return;
    tz2::Lang& lang = m_Host.getLang();
    // A menu without fixed rows looks nothing up (and needs no group).
    if (m_Description.languageGroup && !m_Description.rows.empty()) lang.selectGroup(m_Description.languageGroup);

    // The link order is the drawing order: panel, shadow, bars, the check
    // markers, then the rows.
    m_State.m_pBackground = makeSprite(*bar, BackgroundTexture, tz2::ColorRGBAUChar(255, 255, 255, 255));
    // Clamped before the narrowing: 300 becomes 255, where a plain cast would wrap it to 44.
    const auto shadowAlpha = static_cast<unsigned char>(std::clamp(m_Description.shadowAlpha, 0, 255));
    m_State.m_pShadow = makeSprite(*bar, ShadowTexture, tz2::ColorRGBAUChar(255, 255, 255, shadowAlpha));
    m_State.m_pHighlight = makeSprite(*bar, HighlightTexture, kBuiltHighlight);
    const int partners = m_Description.longestPartnerChain();
    if (partners > 0) {
        m_State.m_pSecondHighlight = makeSprite(*bar, HighlightTexture, kBuiltHighlight);
        m_State.m_pSecondHighlight->setVisible(false);
    }
    // Starts at 1 because the second highlight already serves the first partner: a chain of three
    // partners gets that bar and two further ones.
    for (int i = 1; i < partners; ++i) {
        m_State.m_FurtherHighlights.push_back(makeSprite(*bar, HighlightTexture, kBuiltHighlight));
        m_State.m_FurtherHighlights.back()->setVisible(false);
    }
    // The check markers lie under the texts they light.
    for (const PopupMenuRow& row : m_Description.rows) {
        tz2::PtrOf<tz2::Sprite> marker;
        if (row.markerCondition != PopupMenuRow::None) {
            marker = makeSprite(*bar, HighlightTexture, kBuiltHighlight);
            marker->setVisible(false);
        }
        // A row without a marker still gets a null entry, so that index i means the same row in
        // the markers, the texts and the description.
        m_State.m_RowMarkers.push_back(marker);
    }
    for (const PopupMenuRow& row : m_Description.rows)
        m_State.m_RowTexts.emplace_back(makeRowText(lang.getText(row.key)));
    // The cells run parallel to the texts and stay empty until `placeLine` fills them.
    m_State.m_RowCells.resize(m_State.m_RowTexts.size());

    // Nothing of a closed menu is drawn; the update shows the panel once the
    // menu opens.
    m_State.m_pBackground->setVisible(false);
    m_State.m_pShadow->setVisible(false);
    m_State.m_pHighlight->setVisible(false);
    // New nodes were linked into the bar, so render lists gathered earlier no longer match it.
    tz2::getSceneHost().invalidateRenderLists();
}

void PopupMenuFrame::setListTexts(const std::vector<std::wstring>& texts)
{
    // The new texts count in the menu's size only at the next `measure`, which `show` runs;
    // nothing here changes the size of a menu that is open.
    if (!isBuilt() || !m_Host.getBar()) return;
    const size_t before = m_State.m_ListTexts.size();
    const bool removeCells = m_Description.list.hasRemoveCells();
    // The texts are a pool that only grows. After five entries and then two, five text objects
    // remain, the count is 2 and the other three stay hidden.
    while (m_State.m_ListTexts.size() < texts.size()) {
        m_State.m_ListTexts.emplace_back(makeRowText(L""));
        // Added together with its list text, so entry i of both pools belongs to the same list
        // row.
        if (removeCells) m_State.m_RemoveTexts.emplace_back(makeRowText(m_Description.list.removeText));
    }
    m_State.m_ListCells.resize(m_State.m_ListTexts.size());
    m_State.m_RemoveCells.resize(m_State.m_RemoveTexts.size());
    // Needed only when nodes were added; new wording in old texts changes no links.
    if (m_State.m_ListTexts.size() != before) tz2::getSceneHost().invalidateRenderLists();
    for (const tz2::PtrOf<tz2::Text>& text : m_State.m_ListTexts) text->setVisible(false);
    for (const tz2::PtrOf<tz2::Text>& text : m_State.m_RemoveTexts) text->setVisible(false);
    for (size_t i = 0; i < texts.size(); ++i) m_State.m_ListTexts[i]->setText(texts[i]);
    // This count, not the pool's size, says how many list rows exist for layout and hit test.
    m_State.m_iListCount = static_cast<int>(texts.size());
}

// The callback runs as the closing starts, not when the fade has ended.
void PopupMenuFrame::setOnClose(std::function<void()> onClose) { m_OnClose = std::move(onClose); }

// While this answers true, `track` does not close the menu, even with the pointer outside it.
void PopupMenuFrame::setTrackHold(std::function<bool()> hold) { m_TrackHold = std::move(hold); }

// While this answers true, `track` does nothing at all: no closing and no hover.
void PopupMenuFrame::setTrackSuspended(std::function<bool()> suspended) { m_TrackSuspended = std::move(suspended); }

// Runs at each `track` that finds the pointer inside the open menu, not just at the first, so the
// callback must bear being repeated.
void PopupMenuFrame::setOnPointerEntered(std::function<void()> entered) { m_OnPointerEntered = std::move(entered); }

void PopupMenuFrame::setOnClick(std::function<void()> onClick) { m_OnClick = std::move(onClick); }

void PopupMenuFrame::clicked()
{
    if (m_OnClick) m_OnClick();
}

// ---- Rows -------------------------------------------------------------------

PopupMenuClick PopupMenuFrame::findCommand(int id) const
{
    // Fixed rows are looked up before the list's id ranges, so a fixed row wins where ids overlap.
    // The answer points into the description and is good only as long as that is.
    PopupMenuClick click;
    if (id < 0) return click;
    const PopupMenuListRows& list = m_Description.list;
    if (const PopupMenuRow* row = m_Description.findRow(id)) {
        click = {&row->command, id};
    } else if (list.firstId >= 0 && id >= list.firstId && id <= list.lastId) {
        // The index counts from the start of the range: with `firstId` 100, id 103 gives the list
        // command and 3. A fixed row gets its whole id instead.
        click = {&list.command, id - list.firstId};
    } else if (list.hasRemoveCells() && id >= list.removeFirstId && id <= list.removeLastId) {
        click = {&list.removeCommand, id - list.removeFirstId};
    }
    // A row whose command is not set gives the same empty answer as an unknown id, so callers have
    // one case to test.
    if (click.command && !click.command->isSet()) click = PopupMenuClick();
    return click;
}

bool PopupMenuFrame::isShown(const PopupMenuRow& row) const
{
    // Without a condition function a conditional row counts as shown.
    return row.condition == PopupMenuRow::Always || !m_Description.condition || m_Description.condition(row.condition);
}

std::vector<PopupMenuFrame::RowRef> PopupMenuFrame::rowsTopDown() const
{
    std::vector<RowRef> rows;
    const std::vector<PopupMenuRow>& fixed = m_Description.rows;
    // Where the list goes in: with three fixed rows and `beforeRow` 1 the order is row 0, the
    // list, rows 1 and 2. A negative or too large value puts the list after the last row.
    const size_t listAt =
        m_Description.list.beforeRow < 0 ? fixed.size() : std::min(fixed.size(), size_t(m_Description.list.beforeRow));
    const bool removeCells = m_Description.list.hasRemoveCells();
    auto addList = [&] {
        // Each remove cell follows its own list row directly; `linesTopDown` relies on that to put
        // the two on one line.
        for (int i = 0; i < m_State.m_iListCount; ++i) {
            rows.push_back(
                {m_State.m_ListTexts[size_t(i)].get(), m_Description.list.firstId + i, true, nullptr, -1, i});
            if (removeCells && size_t(i) < m_State.m_RemoveTexts.size())
                rows.push_back({m_State.m_RemoveTexts[size_t(i)].get(), m_Description.list.removeFirstId + i, true,
                                nullptr, -1, i, true});
        }
    };
    for (size_t i = 0; i < fixed.size() && i < m_State.m_RowTexts.size(); ++i) {
        if (i == listAt) addList();
        rows.push_back({m_State.m_RowTexts[i].get(), fixed[i].id, isShown(fixed[i]), &fixed[i], int(i)});
    }
    // The loop above never reaches an index past the last fixed row, so a list at the end, or in a
    // menu without fixed rows, is added here.
    if (listAt >= fixed.size()) addList();
    return rows;
}

std::vector<PopupMenuFrame::Line> PopupMenuFrame::linesTopDown() const
{
    std::vector<Line> lines;
    for (const RowRef& row : rowsTopDown()) {
        // A remove cell stands on its list row's line.
        const bool joins = row.row ? row.row->joinsLine : row.removeCell;
        // The very first row opens a line even if it is marked as joining, so every line has at
        // least one cell and `cells.front()` can be read without a test.
        if (lines.empty() || !joins) lines.emplace_back();
        lines.back().cells.push_back(row);
    }
    return lines;
}

// A line with no shown cell may still keep its height through a place condition. `measure` and
// `placeRows` must both ask this, or the panel's height would not fit the rows placed in it.
bool PopupMenuFrame::takesPlace(const Line& line) const
{
    for (const RowRef& cell : line.cells)
        if (cell.shown || (cell.row && holds(cell.row->placeCondition))) return true;
    return false;
}

// The result is in the scale of `own`: `measure` passes full-size widths, `placeLine` widths
// already scaled by the progress.
float PopupMenuFrame::cellWidth(const RowRef& cell, float own) const
{
    if (cell.removeCell) return m_Description.list.removeFactor * own;
    if (!cell.row) return own;
    switch (cell.row->width) {
    case PopupMenuCellWidth::Own:
        return own;
    case PopupMenuCellWidth::Multiple:
        return (holds(cell.row->widerCondition) ? cell.row->widerFactor : cell.row->factor) * own;
    case PopupMenuCellWidth::Span:
    // These count with their own width while measuring; the share they get in the finished line is
    // worked out in `placeLine`.
    case PopupMenuCellWidth::Rest:
        break;
    }
    return own;
}

// Reads the text's present rectangle, which is its own width only just after `fitToText`. Once a
// layout has stretched the text, `measuredOwnWidth` has to be used.
float PopupMenuFrame::Line::ownWidth(size_t cell) const
{
    const tz2::Text* text = cells[cell].text;
    return width(text->getUVPosSize());
}

tz2::Text* PopupMenuFrame::findRowText(int id) const
{
    for (size_t i = 0; i < m_Description.rows.size() && i < m_State.m_RowTexts.size(); ++i)
        if (m_Description.rows[i].id == id) return m_State.m_RowTexts[i].get();
    return nullptr;
}

tz2::Sprite* PopupMenuFrame::findRowMarker(int id) const
{
    for (size_t i = 0; i < m_Description.rows.size() && i < m_State.m_RowMarkers.size(); ++i)
        if (m_Description.rows[i].id == id) return m_State.m_RowMarkers[i].get();
    return nullptr;
}

tz2::RectFloat PopupMenuFrame::getRect() const
{
    return isBuilt() ? m_State.m_pBackground->getUVPosSize() : tz2::RectFloat();
}

// Gives the whole hit cell, while `getRowTextRect` gives only the text's rectangle. For an unknown
// or hidden row `out` is left untouched.
bool PopupMenuFrame::getRowRect(int id, tz2::RectFloat& out) const
{
    for (const RowRef& row : rowsTopDown()) {
        if (row.id != id || !row.text->isVisible()) continue;
        out = cellOf(row);
        return true;
    }
    return false;
}

bool PopupMenuFrame::getRowTextRect(int id, tz2::RectFloat& out) const
{
    for (const RowRef& row : rowsTopDown()) {
        if (row.id != id || !row.text->isVisible()) continue;
        out = row.text->getUVPosSize();
        return true;
    }
    return false;
}

const tz2::RectFloat& PopupMenuFrame::cellOf(const RowRef& row) const
{
    // The cast shares the lookup below, which changes none of the menu's cells.
    return const_cast<PopupMenuFrame*>(this)->cellOf(row);
}

tz2::RectFloat& PopupMenuFrame::cellOf(const RowRef& row)
{
    static tz2::RectFloat none;
    std::vector<tz2::RectFloat>& cells = row.rowIndex >= 0 ? m_State.m_RowCells
                                         : row.removeCell  ? m_State.m_RemoveCells
                                                           : m_State.m_ListCells;
    const int index = row.rowIndex >= 0 ? row.rowIndex : row.listIndex;
    // An index without a cell gets a shared rectangle, emptied at each such call so that an
    // earlier write to it cannot show through.
    if (index < 0 || size_t(index) >= cells.size()) return none = tz2::RectFloat();
    return cells[size_t(index)];
}

const tz2::RectFloat* PopupMenuFrame::findRowCell(int id) const
{
    for (size_t i = 0; i < m_Description.rows.size() && i < m_State.m_RowCells.size(); ++i)
        if (m_Description.rows[i].id == id) return &m_State.m_RowCells[i];
    return nullptr;
}

// ---- Show and close ---------------------------------------------------------

void PopupMenuFrame::measure()
{
    // Works at full size whatever the progress. It refits the texts and so overwrites their
    // laid-out rectangles; the next `layOut` has to place them again.
    const tz2::Font font(m_Host.getFontFace(), kFontSize, false);
    const std::vector<RowRef> rows = rowsTopDown();
    for (const RowRef& row : rows) {
        row.text->setFont(font);
        row.text->setAlignment(RowFormat);
        row.text->fitToText();
    }
    auto ownWidths = [](const std::vector<tz2::PtrOf<tz2::Text>>& texts, std::vector<float>& widths) {
        widths.clear();
        for (const tz2::PtrOf<tz2::Text>& text : texts) widths.push_back(width(text->getUVPosSize()));
    };
    // Kept now because the layout stretches the texts' rectangles, after which their own widths
    // could no longer be read from them.
    ownWidths(m_State.m_RowTexts, m_State.m_RowOwnWidths);
    ownWidths(m_State.m_ListTexts, m_State.m_ListOwnWidths);
    ownWidths(m_State.m_RemoveTexts, m_State.m_RemoveOwnWidths);
    // The reference text's height (without a reference row, the first row
    // shown) gives the row height and the gap between two texts.
    tz2::Text* reference = findRowText(m_Description.referenceRowId);
    for (const RowRef& row : rows) {
        if (reference) break;
        if (row.shown) reference = row.text;
    }
    const float textHeightPx = reference ? height(reference->getUVPosSize()) * rendererHeight() : 0.0f;
    // Kept in pixels because it comes from a height but is used as a width: a text 20 pixels high
    // gives a gap of 15, which on a renderer 1000 pixels wide is 0.015.
    m_State.m_fGapPx = kGapOfTextHeight * textHeightPx;
    const float gap = m_State.m_fGapPx / rendererWidth();
    // Each line as wide as its shown texts laid out at full size with the
    // gaps between them; as many lines as take their place.
    float widest = 0.0f;
    int shown = 0;
    // The right edges of the texts measured so far (from the texts' left
    // margin), for the lines indented under them.
    std::vector<std::pair<int, float>> rightEdges;
    for (const Line& line : linesTopDown()) {
        // Such a text widens the menu even while it is hidden and its line takes no place, so the
        // width does not change when it appears.
        for (size_t i = 0; i < line.cells.size(); ++i)
            if (line.cells[i].row && line.cells[i].row->measuredWhenHidden) widest = std::max(widest, line.ownWidth(i));
        if (!takesPlace(line)) continue;
        size_t cells = 0;
        for (const RowRef& cell : line.cells) cells += cell.shown ? 1 : 0;
        float lineWidth = 0.0f;
        // An indented line begins after the named text: if that text ends at 100 pixels and the
        // gap is 15, this line starts at 115. If the text was not measured before, the line starts
        // at 0.
        if (const PopupMenuRow* first = line.cells.front().row)
            for (const auto& edge : rightEdges)
                if (edge.first == first->startsAfterId) lineWidth = edge.second + gap;
        bool firstShown = true;
        for (size_t i = 0; i < line.cells.size(); ++i) {
            const RowRef& cell = line.cells[i];
            if (!cell.shown) continue;
            if (!firstShown) lineWidth += gap;
            firstShown = false;
            // A text alone on its line is measured without its width factor, because `placeLine`
            // does not apply the factor to a single cell either.
            lineWidth += cells == 1 ? line.ownWidth(i) : cellWidth(cell, line.ownWidth(i));
            rightEdges.emplace_back(cell.id, lineWidth);
        }
        widest = std::max(widest, lineWidth);
        ++shown;
    }
    // Stays a fraction of the renderer's height, unlike the gap. With no row shown and no
    // reference row it is 0, and only the padding is left of the height.
    m_State.m_fRowHeight = reference ? kRowHeightFactor * height(reference->getUVPosSize()) : 0.0f;
    m_State.m_fMenuWidth = 2.0f * kMarginPx / rendererWidth() + widest;
    // Three lines of 26 pixels and the padding of 8 make 86 pixels.
    m_State.m_fMenuHeight = kHeightPaddingPx / rendererHeight() + shown * m_State.m_fRowHeight;
}

void PopupMenuFrame::reverseAnimation()
{
    const double now = m_Host.now();
    const double fade = m_Host.getFadeTime();
    // Turns the fade round without a jump. With a fade of 1 s reversed after 0.3 s the start moves
    // to 0.7 s ago; closing then begins at 1 - 0.7 = 0.3, the size just reached. The limit keeps
    // the new start from lying after now.
    const double elapsed = std::min(now - m_State.m_fFadeStart, fade);
    m_State.m_fFadeStart = now - (fade - elapsed);
}

void PopupMenuFrame::show()
{
    if (!isBuilt() || !m_Description.hasRows()) return;
    if (m_Description.reshow == PopupMenuReshow::Ignore && isOpen()) return;
    // Before `measure`, since the conditions decide which rows count in the size.
    if (m_Description.refreshConditions) m_Description.refreshConditions();
    m_Host.keepRunning();
    m_Host.markAnimating();
    if (m_State.m_bClosing) {
        // Grows again from the size reached, where it is; nothing measured.
        reverseAnimation();
        m_State.m_bOpening = true;
        m_State.m_bClosing = false;
    } else {
        // Open already: the new size shows at the next frame, in place.
        if (!m_State.m_bOpening) measure();
        // Only a menu that is not fully open starts its fade anew and moves to the pointer; an
        // open one keeps its corner.
        if (!m_State.m_bOpen) {
            m_State.m_fFadeStart = m_Host.now();
            m_State.m_bPlaceAtPointer = true;
        }
        // Set for an open menu too: its old fade start lets `advance` find the fade over, and that
        // one animated frame lays out the new size.
        m_State.m_bOpening = true;
    }
    m_State.m_bClosed = false;
}

void PopupMenuFrame::close()
{
    // Makes repeated calls harmless, so the close callback runs once for each closing.
    if (m_State.m_bClosing || m_State.m_bClosed) return;
    m_Host.keepRunning();
    m_Host.markAnimating();
    if (m_State.m_bOpening)
        reverseAnimation(); // shrinks back in the time the opening has run
    else
        m_State.m_fFadeStart = m_Host.now();
    m_State.m_bOpening = false;
    m_State.m_bOpen = false;
    m_State.m_bClosing = true;
    // The test for null lets `close` come before the menu has been built.
    if (m_State.m_pHighlight) m_State.m_pHighlight->setVisible(false);
    hidePartnerBars();
    // Last, when the state already says closing: a callback that calls `close` again returns at
    // the first line.
    if (m_OnClose) m_OnClose();
}

// ---- Per-frame step ---------------------------------------------------------

void PopupMenuFrame::advance(bool& animated)
{
    if (!m_State.m_bOpening && !m_State.m_bClosing) return;
    const double fade = m_Host.getFadeTime();
    double t = fade > 0.0 ? (m_Host.now() - m_State.m_fFadeStart) / fade : 1.0;
    // Asked before the clamp, after which t could no longer be above 1.
    const bool ended = t > 1.0;
    t = std::clamp(t, 0.0, 1.0);
    if (m_State.m_bOpening) {
        if (ended) {
            m_State.m_bOpening = false;
            m_State.m_bOpen = true;
            m_State.m_bClosed = false;
        }
        m_State.m_fProgress = float(t);
    } else {
        if (ended) {
            m_State.m_bClosing = false;
            m_State.m_bOpen = false;
            m_State.m_bClosed = true;
        }
        // Closing runs the same scale backwards: a quarter through the fade the menu still has
        // 0.75 of its size.
        m_State.m_fProgress = float(1.0 - t);
    }
    // Also set on the frame that ends the fade, so that the final size is laid out once before the
    // menu rests.
    animated = true;
}

void PopupMenuFrame::showRows(bool visible)
{
    m_State.m_pBackground->setVisible(visible);
    m_State.m_pShadow->setVisible(visible);
    // All texts are hidden first, because `rowsTopDown` leaves out the pool's unused list texts,
    // and those of an earlier, longer list would stay on the screen.
    for (const tz2::PtrOf<tz2::Text>& text : m_State.m_RowTexts) text->setVisible(false);
    for (const tz2::PtrOf<tz2::Text>& text : m_State.m_ListTexts) text->setVisible(false);
    for (const tz2::PtrOf<tz2::Text>& text : m_State.m_RemoveTexts) text->setVisible(false);
    if (!visible) {
        // Only hiding is done here; which markers show is decided by `placeMarkers` at the end of
        // `hover`.
        for (const tz2::PtrOf<tz2::Sprite>& marker : m_State.m_RowMarkers)
            if (marker) marker->setVisible(false);
        m_State.m_pHighlight->setVisible(false);
        hidePartnerBars();
        return;
    }
    for (const RowRef& row : rowsTopDown()) row.text->setVisible(row.shown);
}

void PopupMenuFrame::placeRows(const tz2::RectFloat& panel)
{
    const float progress = m_State.m_fProgress;
    const float margin = kMarginPx / rendererWidth() * progress;
    // Offsets, margins and row heights all shrink with the progress, so the rows keep their
    // proportions to the growing panel: at 0.5 a row of 26 pixels takes 13.
    float top = panel.top + kFirstRowOffsetPx / rendererHeight() * progress;
    for (const Line& line : linesTopDown()) {
        if (!takesPlace(line)) continue;
        const float bottom = top + m_State.m_fRowHeight * progress;
        LineSpan span;
        span.cellLeft = panel.left;
        span.textLeft = panel.left + margin;
        // Moves only the left ends, and only for an indented line. It reads the rectangle of the
        // text it is indented under, so that text's line has to be placed earlier, further up.
        lineStart(line, span);
        span.textRight = panel.right - margin;
        span.cellRight = panel.right;
        placeLine(line, span, top, bottom);
        top = bottom;
    }
}

void PopupMenuFrame::lineStart(const Line& line, LineSpan& span) const
{
    const PopupMenuRow* first = line.cells.front().row;
    if (!first || first->startsAfterId < 0) return;
    const tz2::Text* after = findRowText(first->startsAfterId);
    // Without a visible text to stand under, the line keeps the panel's normal left margin.
    if (!after || !after->isVisible()) return;
    // Indented under that text: one gap after its right edge.
    const float gap = m_State.m_fGapPx / rendererWidth() * m_State.m_fProgress;
    span.textLeft = after->getUVPosSize().right + gap;
    span.cellLeft = span.textLeft - gap / 2.0f;
}

void PopupMenuFrame::placeLine(const Line& line, const LineSpan& span, float top, float bottom)
{
    const tz2::ColorRGBAUChar text = withAlpha(m_Host.getColors().m_ColorMenuText, kTextAlpha);
    const float progress = m_State.m_fProgress;
    const float gap = m_State.m_fGapPx / rendererWidth() * progress;
    // Empty for a line that only keeps its place; then nothing below is placed or coloured.
    std::vector<const RowRef*> cells;
    for (const RowRef& cell : line.cells)
        if (cell.shown) cells.push_back(&cell);
    // Uses the widths kept by `measure`, scaled to this frame, because the texts' rectangles are
    // the ones being rewritten here.
    auto ownOf = [&](const RowRef& cell) { return measuredOwnWidth(cell) * progress; };
    if (cells.size() == 1) {
        const RowRef& only = *cells.front();
        // A lone text normally fills the line, so the whole row can be hit; with `keepOwnAlone`
        // its cell ends half a gap after its own width.
        const bool own = only.row && only.row->keepOwnAlone;
        const float right = own ? span.textLeft + ownOf(only) : span.textRight;
        only.text->setUVPosSize(tz2::RectFloat(span.textLeft, top, right, bottom));
        cellOf(only) = tz2::RectFloat(span.cellLeft, top, own ? right + gap / 2.0f : span.cellRight, bottom);
        only.text->setColor(text);
        return;
    }
    // The fixed widths first; the texts that take the rest share it, less
    // the gaps between the texts.
    float fixed = gap * float(cells.size() - 1);
    int rest = 0;
    std::vector<float> widths;
    for (const RowRef* cell : cells) {
        // List rows have no description of their own: the entry takes what is left of the line,
        // and its remove cell has a fixed multiple of its own width.
        const PopupMenuCellWidth rule =
            cell->row ? cell->row->width : (cell->removeCell ? PopupMenuCellWidth::Multiple : PopupMenuCellWidth::Span);
        const bool flexible = rule == PopupMenuCellWidth::Rest || rule == PopupMenuCellWidth::Span;
        // -1 stands for "takes a share", which is known only after all the fixed widths have been
        // added up.
        widths.push_back(flexible ? -1.0f : cellWidth(*cell, ownOf(*cell)));
        if (flexible)
            ++rest;
        else
            fixed += widths.back();
    }
    const float share = rest > 0 ? std::max(0.0f, span.textRight - span.textLeft - fixed) / float(rest) : 0.0f;
    // Each cell reaches half way into the gaps beside its text; the first
    // and the last reach the line's ends.
    float x = span.textLeft;
    // Neighbouring cells meet without a hole. In the same example the texts span 0 to 145 and 160
    // to 200; the first cell ends at 152.5 and the second begins there.
    for (size_t i = 0; i < cells.size(); ++i) {
        const float w = widths[i] < 0.0f ? share : widths[i];
        cells[i]->text->setUVPosSize(tz2::RectFloat(x, top, x + w, bottom));
        const float left = i == 0 ? span.cellLeft : x - gap / 2.0f;
        const float right = i + 1 == cells.size() ? span.cellRight : x + w + gap / 2.0f;
        cellOf(*cells[i]) = tz2::RectFloat(left, top, right, bottom);
        cells[i]->text->setColor(text);
        x += w + gap;
    }
}

float PopupMenuFrame::measuredOwnWidth(const RowRef& cell) const
{
    if (cell.listIndex >= 0) {
        const std::vector<float>& widths = cell.removeCell ? m_State.m_RemoveOwnWidths : m_State.m_ListOwnWidths;
        return size_t(cell.listIndex) < widths.size() ? widths[size_t(cell.listIndex)] : 0.0f;
    }
    // A fixed row's text is matched by its pointer; a row that was never measured gives 0.
    for (size_t i = 0; i < m_State.m_RowTexts.size(); ++i)
        if (m_State.m_RowTexts[i].get() == cell.text && i < m_State.m_RowOwnWidths.size())
            return m_State.m_RowOwnWidths[i];
    return 0.0f;
}

void PopupMenuFrame::layOut()
{
    const float w = rendererWidth();
    const float h = rendererHeight();
    const float progress = m_State.m_fProgress;
    // Starts from the last frame's rectangle: the top left corner stays put while the size
    // changes, including any shift made at a screen edge.
    tz2::RectFloat panel = m_State.m_pBackground->getUVPosSize();
    if (m_State.m_bPlaceAtPointer) {
        // The vertical offset is the horizontal one's fraction too.
        const float offset = m_Description.anchorOffset / w;
        const tz2::Vector2Float pointer = m_Host.getPointer();
        // With a positive `anchorOffset` the corner lies up and left of the pointer, so the panel
        // grows over the pointer instead of beside it.
        panel.left = pointer.x - offset;
        panel.top = pointer.y - offset;
        m_State.m_bPlaceAtPointer = false;
    }
    panel.right = panel.left + m_State.m_fMenuWidth * progress;
    panel.bottom = panel.top + m_State.m_fMenuHeight * progress;

    // The menu stays on the screen and off the taskbar: left of a taskbar at
    // the right edge, above one at the bottom. (The taskbar's window height
    // is the screen's for a taskbar at the left or right.)
    const int edge = m_Host.getTaskbarEdge();
    // A taskbar 60 pixels wide at the right of a renderer 1200 pixels wide gives a limit of 0.95;
    // with the taskbar at another edge it stays 1.
    const float rightLimit = 1.0f - (edge == tz2::TaskbarRight ? m_Host.getTaskbarWidth() / w : 0.0f);
    const float bottomLimit = 1.0f - (edge == tz2::TaskbarBottom ? m_Host.getTaskbarHeight() / h : 0.0f);
    // Moves the panel without shrinking it: left 0.9 and width 0.2 against a limit of 1 becomes
    // 0.8 to 1.
    if (panel.right > rightLimit) {
        const float shift = panel.right - rightLimit;
        panel.left -= shift;
        panel.right -= shift;
    }
    if (panel.bottom > bottomLimit) {
        const float shift = panel.bottom - bottomLimit;
        panel.top -= shift;
        panel.bottom -= shift;
    }
    m_State.m_pBackground->setUVPosSize(panel);

    // The shadow stands out by a part of the panel's size and so grows with it: a panel 290 pixels
    // wide gets 10 more on each side.
    const float growX = width(panel) / 29.0f;
    const float growY = height(panel) / 27.0f;
    m_State.m_pShadow->setUVPosSize(
        tz2::RectFloat(panel.left - growX, panel.top - growY, panel.right + growX, panel.bottom + growY));
    placeRows(panel);
}

void PopupMenuFrame::update()
{
    if (!m_State.m_bOpening && !m_State.m_bClosing && !m_State.m_bOpen) return;
    if (!isBuilt()) return;
    if (m_Description.refreshConditions) m_Description.refreshConditions();
    bool animated = false;
    advance(animated);
    // Frames while the menu fades; at rest it changes only with the input,
    // whose own message brings the next frame.
    if (animated) m_Host.markAnimating();
    m_State.m_fProgress = std::clamp(m_State.m_fProgress, 0.0f, 1.0f);
    // At progress 0 everything is hidden, which is how the last frame of a closing takes the menu
    // off the screen.
    showRows(m_State.m_fProgress > 0.0f);
    m_State.m_pBackground->setColor(withAlpha(m_Host.getColors().m_ColorMenu, kBackgroundAlpha));
    // After `showRows`, because the indentation looks at which texts are visible, and before
    // `hover`, which needs this frame's cells.
    if (animated) layOut();
    // At rest the hit test runs here only for menus that ask for every frame; the others get it
    // through `track`.
    if (animated || m_Description.hitTest == PopupMenuFrames::Every) hover();
}

// ---- Hit test and track -----------------------------------------------------

void PopupMenuFrame::hitTest()
{
    const ColorScheme& colors = m_Host.getColors();
    const bool pressed = m_Host.isLeftDown();
    // Coloured before the tests, since `light` copies this colour to the partner bars.
    m_State.m_pHighlight->setColor(
        withAlpha(pressed ? colors.m_ColorMenuMarked : colors.m_ColorMenuOver, kHighlightAlpha));
    const tz2::Vector2Float pointer = m_Host.getPointer();

    // A hit does not end the search: where cells overlap, the bar and the hovered id go to the row
    // tested last.
    auto test = [&](tz2::Text* text, const tz2::RectFloat& cell, int id) {
        if (!text->isVisible() || !cell.contains(pointer)) return;
        light(text, id, pressed);
    };

    const std::vector<PopupMenuRow>& rows = m_Description.rows;
    // With a hit order, only the rows it names are tested, and of overlapping ones the later in
    // the order wins.
    if (m_Description.hitOrder.empty()) {
        for (size_t i = 0; i < rows.size() && i < m_State.m_RowCells.size(); ++i)
            test(m_State.m_RowTexts[i].get(), m_State.m_RowCells[i], rows[i].id);
    } else {
        for (int id : m_Description.hitOrder)
            for (size_t i = 0; i < rows.size() && i < m_State.m_RowCells.size(); ++i)
                if (rows[i].id == id) test(m_State.m_RowTexts[i].get(), m_State.m_RowCells[i], id);
    }
    // Each list row, then its remove cell: the mark is lit apart from its row.
    for (int i = 0; i < m_State.m_iListCount; ++i) {
        test(m_State.m_ListTexts[size_t(i)].get(), m_State.m_ListCells[size_t(i)], m_Description.list.firstId + i);
        if (m_Description.list.hasRemoveCells() && size_t(i) < m_State.m_RemoveTexts.size())
            test(m_State.m_RemoveTexts[size_t(i)].get(), m_State.m_RemoveCells[size_t(i)],
                 m_Description.list.removeFirstId + i);
    }
}

void PopupMenuFrame::light(tz2::Text* text, int id, bool pressed)
{
    const ColorScheme& colors = m_Host.getColors();
    const tz2::ColorRGBAUChar lit =
        withAlpha(pressed ? colors.m_ColorMenuTextMarked : colors.m_ColorMenuTextOver, kTextAlpha);
    // `getRowRect` fills this only for a visible row; the callers have checked that before.
    tz2::RectFloat cell;
    getRowRect(id, cell);
    m_State.m_pHighlight->setUVPosSize(cell);
    m_State.m_pHighlight->setVisible(true);
    text->setColor(lit);
    m_State.m_iHoveredId = id;
    // The partners are lit by the further bars, nearest first; a later hit
    // without them hides them.
    hidePartnerBars();
    std::vector<tz2::Sprite*> bars;
    if (m_State.m_pSecondHighlight) bars.push_back(m_State.m_pSecondHighlight.get());
    for (const tz2::PtrOf<tz2::Sprite>& bar : m_State.m_FurtherHighlights) bars.push_back(bar.get());
    const PopupMenuRow* row = m_Description.findRow(id);
    // Follows the chain one partner for each bar: with rows 1 -> 2 -> 3, pointing at 1 lights 2
    // and 3 too, pointing at 2 only 3. A missing or hidden partner ends it, and the remaining bars
    // stay hidden.
    for (tz2::Sprite* bar : bars) {
        tz2::Text* partner = row && row->partnerId >= 0 ? findRowText(row->partnerId) : nullptr;
        const tz2::RectFloat* partnerCell = row && row->partnerId >= 0 ? findRowCell(row->partnerId) : nullptr;
        if (!partner || !partnerCell || !partner->isVisible()) return;
        bar->setColor(m_State.m_pHighlight->getColor());
        bar->setUVPosSize(*partnerCell);
        bar->setVisible(true);
        partner->setColor(lit);
        row = m_Description.findRow(row->partnerId);
    }
}

void PopupMenuFrame::hidePartnerBars()
{
    if (m_State.m_pSecondHighlight) m_State.m_pSecondHighlight->setVisible(false);
    for (const tz2::PtrOf<tz2::Sprite>& bar : m_State.m_FurtherHighlights) bar->setVisible(false);
}

bool PopupMenuFrame::applyLock()
{
    for (const PopupMenuLock& lock : m_Description.locks) {
        // The locks are tried in order and the first with an open sub-menu decides alone. The
        // answer true tells `hover` to leave out the pointer's own hit test.
        if (!m_Host.isMenuOpen(lock.subMenu)) continue;
        if (lock.litRowId < 0) return true; // frozen: the highlight stays as it is
        m_State.m_iHoveredId = -1;
        m_State.m_pHighlight->setVisible(false);
        hidePartnerBars();
        const tz2::ColorRGBAUChar text = withAlpha(m_Host.getColors().m_ColorMenuText, kTextAlpha);
        for (const tz2::PtrOf<tz2::Text>& row : m_State.m_RowTexts) row->setColor(text);
        // While this menu still fades the lock holds, but nothing is lit.
        if (!m_State.m_bOpen) return true;
        m_State.m_pHighlight->setColor(withAlpha(m_Host.getColors().m_ColorMenuMarked, kHighlightAlpha));
        tz2::Text* lit = findRowText(lock.litRowId);
        // Lit in the pressed colours wherever the pointer is, so the row that belongs to the open
        // sub-menu stays marked.
        if (lit && lit->isVisible()) light(lit, lock.litRowId, true);
        return true;
    }
    return false;
}

void PopupMenuFrame::hover()
{
    if (!isBuilt()) {
        m_State.m_iHoveredId = -1;
        return;
    }
    // Without a lock everything is first put back to unlit, because `light` only adds light and
    // does not undo the row of the last frame.
    if (!applyLock()) {
        m_State.m_iHoveredId = -1;
        m_State.m_pHighlight->setVisible(false);
        hidePartnerBars();
        const tz2::ColorRGBAUChar text = withAlpha(m_Host.getColors().m_ColorMenuText, kTextAlpha);
        for (const tz2::PtrOf<tz2::Text>& row : m_State.m_RowTexts) row->setColor(text);
        for (int i = 0; i < m_State.m_iListCount; ++i) m_State.m_ListTexts[size_t(i)]->setColor(text);
        for (const tz2::PtrOf<tz2::Text>& mark : m_State.m_RemoveTexts) mark->setColor(text);
        // Nothing is lit while the menu animates.
        if (m_State.m_bOpen) hitTest();
    }
    // Last, because a marker may have to hide for the hovered id that was just found.
    placeMarkers();
}

void PopupMenuFrame::placeMarkers()
{
    const tz2::ColorRGBAUChar color = withAlpha(m_Host.getColors().m_ColorMenuMarked, kHighlightAlpha);
    const bool visible = m_State.m_fProgress > 0.0f && m_State.m_pBackground->isVisible();
    // Over its row's text rectangle, in the pressed bar's colour.
    for (size_t i = 0; i < m_Description.rows.size() && i < m_State.m_RowMarkers.size(); ++i) {
        tz2::Sprite* marker = m_State.m_RowMarkers[i].get();
        if (!marker) continue;
        const PopupMenuRow& row = m_Description.rows[i];
        const tz2::Text* text = m_State.m_RowTexts[i].get();
        const bool hovered = m_Description.markersHideWhileHovered && m_State.m_iHoveredId == row.id;
        // The text's own visibility is asked too, so a marker goes together with its row when the
        // row's condition no longer holds.
        const bool shown = visible && text->isVisible() && holds(row.markerCondition) && !hovered;
        marker->setVisible(shown);
        if (!shown) continue;
        marker->setUVPosSize(text->getUVPosSize());
        marker->setColor(color);
    }
}

void PopupMenuFrame::track()
{
    // The highlight exists only once the menu is built.
    if (!m_State.m_pHighlight) return;
    if (m_TrackSuspended && m_TrackSuspended()) return;
    // Asked once, before any closing, so both branches below act on the same answer.
    const bool held = m_TrackHold && m_TrackHold();
    if (m_State.m_bOpen) {
        // The pointer inside keeps the menu open; outside, it closes unless it is held.
        if (getRect().contains(m_Host.getPointer())) {
            if (m_OnPointerEntered) m_OnPointerEntered();
        } else if (!held) {
            close();
        }
    } else if (!m_State.m_bOpening && !held) {
        close(); // nothing while closing or closed
    }
    // Also after a `close` just above: the menu is then no longer open, so this lights no row.
    hover();
}
