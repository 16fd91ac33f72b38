/*
 * Declares a node that stores trail settings for others to read back. The numbers are kept as
 * given, the colour lives in Node's own colour, and reset() does no more than count its calls.
 */
#pragma once

#include <string>

#include "engine/math/Color3B.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A fading trail behind a moving node. Headless: the parameters are recorded, nothing is drawn.
class MotionStreak : public Node {
public:
    static MotionStreak* create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                                const std::string& texturePath);
    static MotionStreak* create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                                Texture2D* texture);
    ~MotionStreak() override;
    using Node::init;
    bool init(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color, Texture2D* texture);

    float getFadeTime() const { return fade_; }
    float getMinSegment() const { return minSegment_; }
    float getStroke() const { return stroke_; }
    void setStroke(float stroke) { stroke_ = stroke; }
    // Borrowed: the node keeps its own reference, so a caller that needs the texture beyond the
    // node's life must retain it.
    Texture2D* getTexture() const { return texture_; }
    void tintWithColor(const Color3B& color) { setColor(color); }
    void setFastMode(bool fast) { fastMode_ = fast; }
    bool isFastMode() const { return fastMode_; }
    // Forgets the trail drawn so far.
    void reset() { ++resets_; }
    // Shows how often reset() was called, as there is no trail to look at.
    int getResetCount() const { return resets_; }

private:
    float fade_ = 0.0f;
    float minSegment_ = 0.0f;
    float stroke_ = 0.0f;
    // Retained in init() and released in the destructor.
    Texture2D* texture_ = nullptr;
    bool fastMode_ = true;
    int resets_ = 0;
};

}  // namespace engine
