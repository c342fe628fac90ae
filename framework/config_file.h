// The configuration read once from "pyrelle.cfg": sections of key and value texts, parsed only
// when looked up. A lookup of a missing section or key gives the default; a value that does not
// parse leaves the caller's variable as it was.
#pragma once

#include <map>
#include <string>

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

private:
    // The value text of a key, or null when the section or the key is missing.
    const std::string* find(const std::string& section, const std::string& key) const;

    std::map<std::string, std::map<std::string, std::string>> sections;
};

bool isBlank(char c);
void trimLeft(std::string& text);
void trimRight(std::string& text);
