#pragma once

#include <algorithm>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace engine {

// An axis-aligned box; empty until a point is added.
struct AABB {
    Vec3 min;
    Vec3 max;
    bool empty = true;

    AABB() = default;
    AABB(const Vec3& lo, const Vec3& hi) : min(lo), max(hi), empty(false) {}

    void add(const Vec3& p) {
        if (empty) {
            min = max = p;
            empty = false;
            return;
        }
        min = Vec3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = Vec3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
    Vec3 corner(int i) const { return {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z}; }
    Vec3 center() const { return (min + max) * 0.5f; }
    // The box around the eight corners mapped by `m`; an empty box stays empty.
    AABB transformed(const Mat4& m) const {
        AABB out;
        if (empty) return out;
        for (int i = 0; i < 8; ++i) out.add(m.transformPoint(corner(i)));
        return out;
    }
    bool operator==(const AABB& o) const { return empty == o.empty && (empty || (min == o.min && max == o.max)); }
};

}  // namespace engine
