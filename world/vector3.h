// Three floats changed in place: a particle's position (x, y in tile units, z in height units)
// and its velocity.
#pragma once

struct Vector3 {
    float x;
    float y;
    float z;

    void set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    void scale(float factor) {
        x *= factor;
        y *= factor;
        z *= factor;
    }
    void scaleX(float factor) { x *= factor; }
    void scaleY(float factor) { y *= factor; }
    void scaleZ(float factor) { z *= factor; }
    void add(const Vector3& other) {
        x += other.x;
        y += other.y;
        z += other.z;
    }
    Vector3& operator+=(const Vector3& other) {
        add(other);
        return *this;
    }
};
