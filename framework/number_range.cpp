/*
 * A lower bound that is open or closed and an upper bound that is always closed, built only
 * through the three factories. holds tests a value against both bounds, and describe puts them
 * into words.
 */
#include "number_range.h"

#include <locale>
#include <sstream>

NumberRange NumberRange::any() {
    return NumberRange(-std::numeric_limits<double>::infinity(), true,
                       std::numeric_limits<double>::infinity());
}

NumberRange NumberRange::atLeast(double lowest, double highest) {
    return NumberRange(lowest, true, highest);
}

NumberRange NumberRange::above(double lowest, double highest) {
    return NumberRange(lowest, false, highest);
}

NumberRange::NumberRange(double lowest, bool lowestIncluded, double highest)
    : lowest(lowest), lowestIncluded(lowestIncluded), highest(highest) {}

bool NumberRange::holds(double value) const {
    // NaN fails every comparison, so no range holds it.
    return (lowestIncluded ? value >= lowest : value > lowest) && value <= highest;
}

std::string NumberRange::describe() const {
    std::ostringstream words;
    // The classic locale keeps '.' as the decimal point. Default precision prints six significant
    // digits: 0.1234567 prints as 0.123457.
    words.imbue(std::locale::classic());
    const bool bounded = lowest > -std::numeric_limits<double>::infinity();
    if (bounded) words << (lowestIncluded ? "at least " : "above ") << lowest;
    // An infinite bound is left out, so any() describes as an empty string.
    if (highest < std::numeric_limits<double>::infinity())
        words << (bounded ? " and " : "") << "at most " << highest;
    return words.str();
}
