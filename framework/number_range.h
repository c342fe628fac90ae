// The values that the game can play with for a number it reads from its configuration.
#pragma once

#include <limits>
#include <string>

class NumberRange {
public:
    // Every number.
    static NumberRange any();
    // From lowest up to highest, both included.
    static NumberRange atLeast(double lowest,
                               double highest = std::numeric_limits<double>::infinity());
    // Above lowest (not included) up to highest (included).
    static NumberRange above(double lowest,
                             double highest = std::numeric_limits<double>::infinity());

    bool holds(double value) const;
    // The range in words, such as "above 0 and at most 5".
    std::string describe() const;

private:
    NumberRange(double lowest, bool lowestIncluded, double highest);

    double lowest;
    bool lowestIncluded;
    double highest;
};
