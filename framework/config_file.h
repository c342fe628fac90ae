// The configuration read once from "pyrelle.cfg": sections of key and value texts, parsed only
// when looked up. A lookup of a missing section or key gives the default; a value that does not
// parse leaves the caller's variable as it was. A missing file is an empty configuration; one that
// is there but cannot be read, or is no text, is named on standard error with the reason and is
// an empty configuration too. A UTF-8 byte-order mark at its start is skipped. The game takes its
// numbers with getNumber, which also holds them to what the game can play with.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "number_range.h"

class ConfigFile {
public:
    explicit ConfigFile(const std::string& fileName);

    void get(const std::string& section, const std::string& key, float& out,
             const float& defaultValue) const;
    void get(const std::string& section, const std::string& key, int& out,
             const int& defaultValue) const;
    void get(const std::string& section, const std::string& key, bool& out,
             const bool& defaultValue) const;
    void get(const std::string& section, const std::string& key, std::string& out,
             const std::string& defaultValue) const;
    void get(const std::string& section, const std::string& key, std::string& out,
             const char* defaultValue) const;

    // A number as the game takes it: the whole value text, blanks around it aside, read as get
    // reads a number (an int's written as a whole number: "2.9" and "5e2" are none). A value that
    // is no such number, has text after it or lies outside the range gives the default too, and
    // standard error names the file, the section, the key and the value (once for each key). A
    // missing key gives the default in silence.
    void getNumber(const std::string& section, const std::string& key, float& out,
                   float defaultValue, const NumberRange& range) const;
    void getNumber(const std::string& section, const std::string& key, int& out, int defaultValue,
                   const NumberRange& range) const;

private:
    // Reads the whole file into text; why a file that is there cannot be taken as settings, or ""
    // (also for a missing file, which leaves text empty).
    std::string readText(std::string& text) const;
    // The value text of a key, or null when the section or the key is missing.
    const std::string* find(const std::string& section, const std::string& key) const;

    template <typename T>
    void getNumberOf(const std::string& section, const std::string& key, T& out, T defaultValue,
                     const NumberRange& range) const;

    std::string fileName;
    std::map<std::string, std::map<std::string, std::string>> sections;
    // The section and key of every value named on standard error so far.
    mutable std::set<std::pair<std::string, std::string>> named;
};

bool isBlank(char c);
void trimLeft(std::string& text);
void trimRight(std::string& text);
