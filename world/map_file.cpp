// Reading a map file: a size line (columns, then rows), then tile records row by row, columns
// fastest: "height top side [kind number]". Several records may share a line; a line whose next
// word is "#" holds a comment from there on.
#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "framework/working_directory_hint.h"
#include "map.h"

namespace {

// Lines are read up to this many characters; a longer line is cut there and ends the reading.
constexpr std::size_t maxLineLength = 255;
// The grid is created before its records are read, so its size is bounded: 512 by 512 tiles.
constexpr long long maxTiles = 512 * 512;
// Taller tiles would not fit the drawing's pixel arithmetic (16 pixels per unit).
constexpr long long maxHeight = 65535;

enum class LineRead {
    Line,      // a line; more may follow
    LastLine,  // the first characters of an over-long line; the reading ends after it
    End,       // no further line, or it cannot be read
};

LineRead readLine(std::FILE* file, std::string& line) {
    line.clear();
    int c = 0;
    // One character beyond the limit and a carriage return tell an over-long line.
    while (line.size() <= maxLineLength + 1 && (c = std::getc(file)) != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
    }
    if (c == EOF && (line.empty() || std::ferror(file))) {
        return LineRead::End;
    }
    if (c == '\n' && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.size() > maxLineLength) {
        line.resize(maxLineLength);
        return LineRead::LastLine;
    }
    return LineRead::Line;
}

enum class Number {
    None,      // no sign-and-digits here
    Value,     // a number that fits an int
    TooLarge,  // digits beyond the range of an int
};

// The words and numbers of one line, read from left to right.
class LineCursor {
public:
    explicit LineCursor(const std::string& line) : line(line) {}

    // Skips blanks; false at the end of the line.
    bool atWord() {
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) {
            ++pos;
        }
        return pos < line.size();
    }
    std::string word() {
        std::size_t start = pos;
        while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos]))) {
            ++pos;
        }
        return line.substr(start, pos - start);
    }
    // The character at the cursor, taken from the line.
    char character() { return line[pos++]; }
    // A decimal integer after blanks: an optional sign and at least one digit, read as far as
    // the digits go; nothing is taken when there is none.
    Number integer(long long& value) {
        value = 0;
        if (!atWord()) {
            return Number::None;
        }
        std::size_t end = pos;
        bool negative = line[end] == '-';
        if (line[end] == '+' || line[end] == '-') {
            ++end;
        }
        std::size_t firstDigit = end;
        bool tooLarge = false;
        for (; end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])); ++end) {
            if (!tooLarge) {
                value = value * 10 + (line[end] - '0');
                tooLarge = value > static_cast<long long>(INT_MAX) + 1;
            }
        }
        if (end == firstDigit) {
            return Number::None;
        }
        pos = end;
        value = negative ? -value : value;
        return tooLarge || value > INT_MAX ? Number::TooLarge : Number::Value;
    }

private:
    const std::string& line;
    std::size_t pos = 0;
};

bool readInt(LineCursor& cursor, long long& value) {
    return cursor.integer(value) == Number::Value;
}

// A height word as the C library's atoi reads it: sign and leading digits, none giving 0. False
// when the digits do not fit an int.
bool heightOfWord(const std::string& word, long long& height) {
    LineCursor cursor(word);
    return cursor.integer(height) != Number::TooLarge;
}

// The kind letters of the power-ups.
bool isPowerupKind(char kind) {
    return std::string_view("BDEGHTZ").find(kind) != std::string_view::npos;
}

// The game's own messages name no map file: why one does not load goes to standard error.
bool refuse(const char* fileName, const std::string& reason) {
    std::fprintf(stderr, "Map::load: \"%s\": %s\n", fileName, reason.c_str());
    return false;
}

}  // namespace

bool Map::load(const char* fileName) {
    releasePowerups();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName, "r"), std::fclose);
    if (file == nullptr) {
        return refuse(fileName, cannotBeOpened(fileName));
    }
    std::string line;
    LineRead read = readLine(file.get(), line);
    if (read == LineRead::End) {
        return refuse(fileName, "the file is empty: it has no size line");
    }
    long long newCols = 0;
    long long newRows = 0;
    LineCursor size(line);
    if (!readInt(size, newCols) || !readInt(size, newRows) || newCols <= 0 || newRows <= 0 ||
        newCols * newRows > maxTiles) {
        return refuse(fileName,
                      "line 1 does not give the size: columns and rows, 1 or more each, at most " +
                          std::to_string(maxTiles) + " tiles");
    }
    cols = static_cast<int>(newCols);
    rows = static_cast<int>(newRows);
    tiles.assign(static_cast<std::size_t>(newCols * newRows), Tile{});
    spawnPoints.clear();

    int row = 0;
    int col = 0;
    int lineNumber = 1;
    while (row < rows && read == LineRead::Line) {
        read = readLine(file.get(), line);
        if (read == LineRead::End) {
            break;
        }
        ++lineNumber;
        LineCursor cursor(line);
        while (row < rows && cursor.atWord()) {
            std::string heightWord = cursor.word();
            if (heightWord == "#") {
                break;
            }
            long long height = 0;
            long long top = 0;
            long long side = 0;
            if (!heightOfWord(heightWord, height) || !readInt(cursor, top) ||
                !readInt(cursor, side) || height < 0 || height > maxHeight || top < 0 || side < 0) {
                return refuse(fileName,
                              "line " + std::to_string(lineNumber) + ", the record of row " +
                                  std::to_string(row) + " column " + std::to_string(col) +
                                  " is not \"height top side\" with a height of 0 to " +
                                  std::to_string(maxHeight) + " and texture numbers of 0 or more");
            }
            bool hasKind = cursor.atWord();
            char kind = hasKind ? cursor.character() : '-';

            setTile(row, col, static_cast<int>(height), static_cast<int>(top),
                    static_cast<int>(side));
            const Rect place{static_cast<float>(col), static_cast<float>(row), 0.99f, 0.99f};
            if (kind == 'S') {
                spawnPoints.push_back(place.getCenter());
            }
            if (isPowerupKind(kind)) {
                powerupPlaces.push_back({place, static_cast<float>(height), kind});
            }
            if (++col == cols) {
                col = 0;
                ++row;
            }

            // The number after a kind is read and not used; without it the line ends here.
            long long number = 0;
            if (!hasKind || !readInt(cursor, number)) {
                break;
            }
        }
    }
    fileSpawnPoints = spawnPoints;
    if (row == rows) {
        return true;
    }
    const std::string records = "the file ends after " + std::to_string(row * cols + col) +
                                " of its " + std::to_string(rows * cols) + " tile records";
    if (read == LineRead::LastLine) {
        return refuse(fileName, records + ": line " + std::to_string(lineNumber) +
                                    " is longer than " + std::to_string(maxLineLength) +
                                    " characters, and the reading ends there");
    }
    return refuse(fileName, records);
}
