#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Vec2.h"

// One step of a course's programming tutorial, as its file gives it. A plain value, copied freely.
// The points are in the 2048 x 1536 design space.
class GuideDataBase {
public:
    // The end of the tutorial.
    static constexpr int32_t kTypeEnd = 1000;

    // The step that follows is the one after the first step of this id.
    int32_t id = 0;
    // 0 a palette tab, 1 a drag, 2 and 3 the run button, 4 to 7 written into the dropped block,
    // 1000 the end.
    int32_t type = 0;
    int32_t menu_index = 0;
    // Kept; no step uses it.
    int32_t pro_index = 0;
    // The number written, the sound id, the first operand or the direction.
    int32_t value = 0;
    // The second operand.
    int32_t value2 = 0;
    engine::Vec2 point_began;
    engine::Vec2 point_ended;
    // Kept; no step uses it.
    std::string image;
    // A node inside the block's layout (sound and direction steps).
    std::string nodeName;
};
