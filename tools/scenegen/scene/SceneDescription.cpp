/*
 * Splits the text into object lines, each holding the property lines that follow it. Whether the
 * raw line starts with a blank decides its kind: an indented line goes to the last object read,
 * any other starts a new one. A malformed line is reported and skipped, so one pass gathers all
 * faults of form. Line numbers travel with the results, because the builder reports its own faults
 * by them.
 */
#include "SceneDescription.h"

#include <sstream>

namespace scenegen {
namespace {

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

bool parseSceneDescription(const std::string& text, const std::string& file, std::vector<ObjectLine>& out,
                           std::vector<std::string>& errors)
{
    const size_t errorsBefore = errors.size();
    auto fail = [&](int line, const std::string& what) {
        errors.push_back(file + ":" + std::to_string(line) + ": " + what);
    };
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;

        if (isBlank(line[0])) {
            if (out.empty()) {
                fail(number, "a property line before the first object");
                continue;
            }
            // Only the first '=' splits, so "Name = a=b" gives the value "a=b". An empty value is
            // accepted here; an empty name or one with blanks inside is not.
            const size_t equals = content.find('=');
            const std::string name = equals == std::string::npos ? std::string() : trimmed(content.substr(0, equals));
            if (equals == std::string::npos || name.empty() || name.find_first_of(" \t") != std::string::npos) {
                fail(number, "expected \"<property> = <value>\"");
                continue;
            }
            out.back().properties.push_back(PropertyLine{number, name, trimmed(content.substr(equals + 1))});
            continue;
        }

        std::istringstream words(content);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;) tokens.push_back(word);
        // Two words make the root form and four the linked form; whether the form suits the
        // object's place is checked in the builder.
        if (tokens.size() != 2 && tokens.size() != 4) {
            fail(number, "expected \"<class> <name> <parent> <link type>\" (the root: \"<class> <name>\")");
            continue;
        }
        ObjectLine object;
        object.line = number;
        object.className = tokens[0];
        object.name = tokens[1] == "-" ? std::string() : tokens[1];
        if (tokens.size() == 4) {
            object.parent = tokens[2];
            object.linkType = tokens[3];
        }
        out.push_back(object);
    }
    if (out.empty()) fail(number ? number : 1, "no object");
    return errors.size() == errorsBefore;
}

} // namespace scenegen
