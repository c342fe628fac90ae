#include "det_math.h"

#include <cmath>

namespace assets {

namespace {

// Reduces x into [-pi, pi] by whole turns.
double reduceTurns(double x) {
    const double turns = std::floor(x / (2.0 * pi) + 0.5);
    return x - turns * 2.0 * pi;
}

// Taylor series of sin on [-pi/2, pi/2]; the error stays below 1e-15.
double sinSeries(double x) {
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 11; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

// Series of atan on [-tan(pi/12), tan(pi/12)].
double atanSmall(double x) {
    const double x2 = x * x;
    double power = x;
    double sum = x;
    for (int n = 1; n <= 14; ++n) {
        power *= -x2;
        sum += power / (2.0 * n + 1.0);
    }
    return sum;
}

double datan(double x) {
    if (x < 0.0) return -datan(-x);
    if (x > 1.0) return pi / 2.0 - datan(1.0 / x);
    // atan(x) = pi/6 + atan((x - c) / (1 + c x)) with c = tan(pi/6) brings x near zero.
    const double c = 0.57735026918962576451;
    if (x > 0.26794919243112270647) return pi / 6.0 + atanSmall((x - c) / (1.0 + c * x));
    return atanSmall(x);
}

}  // namespace

double dsin(double x) {
    double r = reduceTurns(x);
    if (r > pi / 2.0) r = pi - r;
    if (r < -pi / 2.0) r = -pi - r;
    return sinSeries(r);
}

double dcos(double x) { return dsin(x + pi / 2.0); }

double dexp(double x) {
    if (x < -700.0) return 0.0;
    const double ln2 = 0.69314718055994530942;
    const double k = std::floor(x / ln2 + 0.5);
    const double r = x - k * ln2;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 16; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double dlog(double x) {
    int exponent = 0;
    const double m = std::frexp(x, &exponent);  // x = m * 2^exponent, m in [0.5, 1)
    // log(m) = 2 atanh(s) with s = (m - 1) / (m + 1), |s| <= 1/3.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double power = s;
    double sum = s;
    for (int n = 1; n <= 30; ++n) {
        power *= s2;
        sum += power / (2.0 * n + 1.0);
    }
    return 2.0 * sum + exponent * 0.69314718055994530942;
}

double dpow(double x, double y) { return dexp(y * dlog(x)); }

double datan2(double y, double x) {
    if (x > 0.0) return datan(y / x);
    if (x < 0.0) return y >= 0.0 ? datan(y / x) + pi : datan(y / x) - pi;
    if (y > 0.0) return pi / 2.0;
    if (y < 0.0) return -pi / 2.0;
    return 0.0;
}

double clamp01(double x) { return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x); }

double lerp(double a, double b, double t) { return a + (b - a) * t; }

double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace assets
