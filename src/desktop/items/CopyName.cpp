// The copy word and lowest free number of new and copied items.
#include "desktop/items/CopyName.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"

void makeUniqueCopyName(tz2::Filename& name, const std::wstring& copyWord)
{
    const std::wstring& stem = name.getName();
    const size_t at = copyWord.empty() ? std::wstring::npos : stem.find(copyWord);
    // `base` is a copy because `stem` may refer into `name`, which `setName` changes each round.
    // With the copy word " copy", the stem "Plan copy 3" gives "Plan", then tries "Plan copy 1",
    // "Plan copy 2" and so on.
    const std::wstring base = at == std::wstring::npos ? stem : stem.substr(0, at);
    for (unsigned long long n = 1;; ++n) {
        name.setName(base + copyWord + L" " + std::to_wstring(n), true);
        if (!tz2::fileExists(name.getFullPath())) return;
    }
}

std::wstring copyWordOf(tz2::Lang& lang)
{
    lang.selectGroup(L"info");
    return lang.getText(L"copyfiles");
}
