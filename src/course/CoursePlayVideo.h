#pragma once

#include "engine/scene/Layer.h"

// The course video page, named "playView" while it is open. Its player comes with the lessons;
// so far only what the home scene's back key uses.
class CoursePlayVideo : public engine::Layer {
public:
    static constexpr const char* kName = "playView";

    static CoursePlayVideo* create();
    bool init() override;
    // Stops the player and closes the page.
    void exit();
};
