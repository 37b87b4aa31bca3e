// The label font: making it from a face and height or a description, and deleting the one it replaces.
#include "desktop/base/LabelFont.h"

#include <cwchar>

bool LabelFont::create(const std::wstring& face, int height)
{
    LOGFONTW description = {};
    description.lfHeight = height;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH;
    const size_t room = LF_FACESIZE - 1;
    std::wcsncpy(description.lfFaceName, face.c_str(), room);
    description.lfFaceName[room] = L'\0';
    if (!createFrom(description)) return false;
    m_FontName = face;
    return true;
}

namespace {

// The face the font mapper gave `font`; `requested` when it cannot be read.
std::wstring faceOf(HFONT font, const wchar_t* requested)
{
    std::wstring face = requested;
    const tz2::UniqueHandle<tz2::OwnDcTraits<HDC>> dc{CreateCompatibleDC(nullptr)};
    if (!dc) return face;
    HGDIOBJ old = SelectObject(dc.get(), font);
    wchar_t name[LF_FACESIZE] = {};
    if (GetTextFaceW(dc.get(), LF_FACESIZE, name) > 0) face = name;
    SelectObject(dc.get(), old);
    return face;
}

} // namespace

bool LabelFont::createFrom(const LOGFONTW& description)
{
    HFONT font = CreateFontIndirectW(&description);
    if (!font) return false;
    m_hLabelFont.reset(font);
    m_Description = description;
    m_FontName = description.lfFaceName;
    m_iFontHeight = description.lfHeight;
    m_FaceInUse = faceOf(font, description.lfFaceName);
    return true;
}
