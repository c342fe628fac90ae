#include "config_file.h"

#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>

bool isBlank(char c) { return c == ' ' || c == '\t'; }

void trimLeft(std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) ++first;
    text.erase(0, first);
}

void trimRight(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    text.erase(end);
}

namespace {

std::string trimmed(std::string text) {
    trimLeft(text);
    trimRight(text);
    return text;
}

// Reads the longest leading number of the text as a classic-locale stream would; true when one
// was read into value.
template <typename T>
bool parseNumber(const std::string& text, T& value) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T parsed{};
    stream >> parsed;
    if (stream.fail()) return false;
    value = parsed;
    return true;
}

// A bool is written as an integer: only 0 and 1 are values.
bool parseBool(const std::string& text, bool& value) {
    int number = 0;
    if (!parseNumber(text, number) || (number != 0 && number != 1)) return false;
    value = number == 1;
    return true;
}

// A missing value gives the default; a value that does not parse leaves out as it was.
template <typename T, typename Parse>
void lookUp(const std::string* value, T& out, const T& defaultValue, Parse parse) {
    if (value == nullptr) {
        out = defaultValue;
        return;
    }
    parse(*value, out);
}

}  // namespace

ConfigFile::ConfigFile(const std::string& fileName) : fileName(fileName) {
    std::ifstream file(fileName);
    std::string section;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;

        std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            sections[section][trimmed(line.substr(0, equals))] = line.substr(equals + 1);
            continue;
        }
        std::size_t open = line.find('[');
        if (open == std::string::npos) continue;
        std::size_t close = line.find(']', open + 1);
        if (close == std::string::npos) continue;
        section = trimmed(line.substr(open + 1, close - open - 1));
    }
}

const std::string* ConfigFile::find(const std::string& section, const std::string& key) const {
    auto foundSection = sections.find(section);
    if (foundSection == sections.end()) return nullptr;
    auto foundKey = foundSection->second.find(key);
    return foundKey == foundSection->second.end() ? nullptr : &foundKey->second;
}

void ConfigFile::get(const std::string& section, const std::string& key, float& out,
                     const float& defaultValue) const {
    lookUp(find(section, key), out, defaultValue, parseNumber<float>);
}

void ConfigFile::get(const std::string& section, const std::string& key, int& out,
                     const int& defaultValue) const {
    lookUp(find(section, key), out, defaultValue, parseNumber<int>);
}

void ConfigFile::get(const std::string& section, const std::string& key, bool& out,
                     const bool& defaultValue) const {
    lookUp(find(section, key), out, defaultValue, parseBool);
}

void ConfigFile::get(const std::string& section, const std::string& key, std::string& out,
                     const std::string& defaultValue) const {
    const std::string* value = find(section, key);
    out = value != nullptr ? *value : defaultValue;
}

void ConfigFile::get(const std::string& section, const std::string& key, std::string& out,
                     const char* defaultValue) const {
    get(section, key, out, std::string(defaultValue));
}

template <typename T>
void ConfigFile::getNumberOf(const std::string& section, const std::string& key, T& out,
                             T defaultValue, const NumberRange& range) const {
    const std::string* value = find(section, key);
    T parsed{};
    const bool number = value != nullptr && parseNumber(*value, parsed);
    if (number && range.holds(static_cast<double>(parsed))) {
        out = parsed;
        return;
    }
    out = defaultValue;
    if (value == nullptr || !named.emplace(section, key).second) return;
    std::ostringstream message;
    message.imbue(std::locale::classic());
    message << fileName << ": ";
    if (section.empty())
        message << "key \"" << key << "\" before any section";
    else
        message << "section \"" << section << "\", key \"" << key << "\"";
    message << ": \"" << trimmed(*value) << "\" ";
    if (number)
        message << "lies outside what the game can play with (" << range.describe() << ")";
    else
        message << "is no number";
    message << "; the game plays with " << defaultValue << "\n";
    std::fputs(message.str().c_str(), stderr);
}

void ConfigFile::getNumber(const std::string& section, const std::string& key, float& out,
                           float defaultValue, const NumberRange& range) const {
    getNumberOf(section, key, out, defaultValue, range);
}

void ConfigFile::getNumber(const std::string& section, const std::string& key, int& out,
                           int defaultValue, const NumberRange& range) const {
    getNumberOf(section, key, out, defaultValue, range);
}
