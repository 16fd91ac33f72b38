#pragma once

#include <string>
#include <vector>

namespace engine {

// The animation part of a layout file, checked and sorted by LayoutDocument. Frames are whole
// timeline frames of 1/60 s.
struct TimelineData {
    enum class Property { Position, Scale, Rotation, Opacity, Visible, Picture };

    struct KeyFrame {
        int frame = 0;
        float x = 0.0f;  // position x, scale x, rotation, opacity; visibility as 0 or 1
        float y = 0.0f;  // position y, scale y
        std::string picture;
    };

    // Key frames of one property of one node, in ascending frame order without duplicates.
    struct Track {
        std::string node;  // the node's name (an "actionTag" is resolved to it when read)
        Property property = Property::Position;
        std::vector<KeyFrame> frames;
    };

    struct Animation {
        std::string name;
        int start = 0;
        int end = 0;
    };

    int duration = 0;  // last frame of the whole timeline
    std::vector<Animation> animations;
    std::vector<Track> tracks;

    bool empty() const { return tracks.empty() && animations.empty(); }
};

}  // namespace engine
