#include "config_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>
#include <string_view>
#include <type_traits>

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

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string trimmed(std::string text) {
    trimLeft(text);
    trimRight(text);
    return text;
}

// Reads the longest leading number of the text as a classic-locale stream would; true when one
// was read into value, and rest then holds the text after it.
template <typename T>
bool readLeadingNumber(const std::string& text, T& value, std::string& rest) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T parsed{};
    stream >> parsed;
    if (stream.fail()) return false;
    value = parsed;
    rest.clear();  // stays empty where the number ends the text
    std::getline(stream, rest);
    return true;
}

template <typename T>
bool parseNumber(const std::string& text, T& value) {
    std::string rest;
    return readLeadingNumber(text, value, rest);
}

// Why the value text is not a number that the game takes in the range, or "" when it is one (then
// read into value). The whole text is the number, with nothing but blanks around it; an int is
// written as a whole number, so "2.9" and "5e2" are none.
template <typename T>
std::string faultOf(const std::string& text, T& value, const NumberRange& range) {
    std::string rest;
    if (!readLeadingNumber(text, value, rest)) return "is no number";
    if (!trimmed(rest).empty()) {
        double number = 0;
        const bool fraction =
            std::is_integral_v<T> && readLeadingNumber(text, number, rest) && trimmed(rest).empty();
        return fraction ? "is not written as a whole number" : "has text after its number";
    }
    if (!range.holds(static_cast<double>(value)))
        return "lies outside what the game can play with (" + range.describe() + ")";
    return "";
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
    std::string text;
    const std::string failure = readText(text);
    if (!failure.empty()) {
        const std::string said =
            fileName + ": " + failure + "; the game plays with its built-in values\n";
        std::fputs(said.c_str(), stderr);
        return;
    }
    // An editor may begin a UTF-8 file with a byte-order mark; it is no part of the first line.
    if (text.starts_with(byteOrderMark)) text.erase(0, byteOrderMark.size());

    std::istringstream lines(text);
    std::string section;
    std::string line;
    while (std::getline(lines, line)) {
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

std::string ConfigFile::readText(std::string& text) const {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"),
                                                         std::fclose);
    if (file == nullptr) {
        // A missing file is an empty configuration: the build writes one.
        return errno == ENOENT ? "" : std::string("cannot be read: ") + std::strerror(errno);
    }
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // Settings are text; a NUL byte is in none (random bytes, a file saved as UTF-16). The
        // reading stops there, so that an endless device file ends it too.
        if (std::memchr(chunk, '\0', got) != nullptr) return "is no text (it holds a NUL byte)";
        text.append(chunk, got);
    }
    // A folder opens, but reading it fails.
    return std::ferror(file.get()) ? std::string("cannot be read: ") + std::strerror(errno) : "";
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
    const std::string fault = value != nullptr ? faultOf(*value, parsed, range) : "";
    if (value != nullptr && fault.empty()) {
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
    message << ": \"" << trimmed(*value) << "\" " << fault;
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
