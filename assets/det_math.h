// Deterministic elementary functions. The generator must write the same bytes on every machine,
// so it does not rely on the C library's transcendental functions, whose last bits differ between
// library versions. These use only +, -, *, / and sqrt, which IEEE 754 fixes exactly.
#pragma once

namespace assets {

inline constexpr double pi = 3.14159265358979323846;

double dsin(double x);
double dcos(double x);
double dexp(double x);
// x^y for x > 0.
double dpow(double x, double y);
double dlog(double x);
double datan2(double y, double x);

double clamp01(double x);
double lerp(double a, double b, double t);
// Hermite step from 0 at edge0 to 1 at edge1.
double smoothstep(double edge0, double edge1, double x);

}  // namespace assets
