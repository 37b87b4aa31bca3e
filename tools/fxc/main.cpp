// fxc: writes D3DX compiled effect files from readable effect descriptions.
//
//     fxc <output folder> <description>...
//
// Each description <name>.<ext> becomes <output folder>/<name>.fx. A fault
// is reported as "<description>(<line>): error: <message>" on stderr; the
// faulty description's output file is removed so that no stale effect
// outlives it, and the exit code is 1.
#include "EffectDescription.h"
#include "EffectWriter.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Asks for the needed length first, then converts into a string of exactly that size. The text
// length is passed explicitly, so no terminating null is counted; empty text or a failed
// conversion gives an empty string.
std::string toUtf8(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &result[0], size, nullptr, nullptr);
    return result;
}

bool readFile(const std::wstring& path, std::string& text)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, count);
    // fread returns 0 both at the end of the file and on a read error; ferror tells them apart. A
    // failed read can leave part of the file in `text`.
    bool ok = !ferror(file);
    fclose(file);
    return ok;
}

bool writeFile(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes, so
    // a write error may show only here; either failure removes the partial file.
    ok = (fclose(file) == 0) && ok;
    if (!ok)
        _wremove(path.c_str());
    return ok;
}

// "<folder>/<name>.fx" for the description path "<anything>/<name>.<ext>".
std::wstring outputPath(const std::wstring& folder, const std::wstring& description)
{
    size_t slash = description.find_last_of(L"/\\");
    std::wstring name = description.substr(slash == std::wstring::npos ? 0 : slash + 1);
    size_t dot = name.find_last_of(L'.');
    // A dot in first place belongs to the name: "src/water.v2.txt" gives "water.v2.fx", but ".txt"
    // gives ".txt.fx".
    if (dot != std::wstring::npos && dot > 0)
        name.erase(dot);
    std::wstring result = folder;
    if (!result.empty() && result.back() != L'/' && result.back() != L'\\')
        result += L'/';
    return result + name + L".fx";
}

// The whole effect is parsed and built in memory before the output is opened, so a fault in the
// description never leaves half a file. Failures are printed here, and the caller learns of them
// only through false.
bool buildOne(const std::wstring& folder, const std::wstring& description)
{
    std::wstring output = outputPath(folder, description);
    std::string shownPath = toUtf8(description);
    std::string text;
    if (!readFile(description, text)) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", shownPath.c_str());
        _wremove(output.c_str());
        return false;
    }
    try {
        std::vector<uint8_t> bytes = fxc::writeEffect(fxc::parseEffectDescription(text));
        if (!writeFile(output, bytes)) {
            std::fprintf(stderr, "%s: error: cannot write %s\n", shownPath.c_str(), toUtf8(output).c_str());
            return false;
        }
    } catch (const fxc::DescriptionError& error) {
        std::fprintf(stderr, "%s(%d): error: %s\n", shownPath.c_str(), error.line(), error.what());
        _wremove(output.c_str());
        return false;
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fxc <output folder> <description>...\n");
        return 2;
    }
    bool ok = true;
    // buildOne stands left of && so that a failed description does not keep the later ones from
    // being built.
    for (int i = 2; i < argc; ++i)
        ok = buildOne(argv[1], argv[i]) && ok;
    return ok ? 0 : 1;
}
