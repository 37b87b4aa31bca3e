// picgen: writes one picture file of the program's data from its readable
// description (PictureDescription.h). The output's extension chooses the
// format: dds, png, jpg or ico.
//
//   picgen <description> <output>
//
// Exit code 0 when the file was written; 1 when the description is faulty
// (each fault on standard error as "<file>:<line>: <what>"; an older output
// is removed); 2 for a wrong call or a file that cannot be read or written.
#include "PictureDescription.h"
#include "PictureFiles.h"
#include "../ToolFiles.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using datatools::narrowPath;

namespace {

const int kJpegQuality = 92;

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: picgen <description> <output.dds|png|jpg|ico>\n");
        return 2;
    }
    const std::wstring source = argv[1], target = argv[2];
    const std::wstring format = datatools::lowerExtension(target);
    if (format != L"dds" && format != L"png" && format != L"jpg" && format != L"ico") {
        std::fprintf(stderr, "%s: unknown picture format (dds, png, jpg or ico)\n", narrowPath(target).c_str());
        return 2;
    }
    std::string text;
    if (!datatools::readWholeFile(source, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", narrowPath(source).c_str());
        return 2;
    }
    picgen::PictureDescription description;
    std::vector<std::string> errors;
    if (!picgen::parsePictureDescription(text, narrowPath(source), format == L"ico", description, errors)) {
        for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
        // The picture of an older description must not pass for this one's.
        DeleteFileW(target.c_str());
        return 1;
    }

    picgen::Bytes bytes;
    if (format == L"ico") {
        std::vector<picgen::Raster> images;
        for (int size : description.iconSizes)
            images.push_back(picgen::paintPicture(description, double(size) / description.width));
        bytes = picgen::writeIco(images);
    } else {
        const picgen::Raster picture = picgen::paintPicture(description, 1.0);
        if (format == L"dds")
            bytes = picgen::writeDds(picture);
        else if (format == L"png")
            bytes = picgen::writePng(picture);
        else
            bytes = picgen::writeJpeg(picture, kJpegQuality);
    }
    if (bytes.empty() || !datatools::replaceFile(target, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: cannot be written\n", narrowPath(target).c_str());
        return 2;
    }
    return 0;
}
