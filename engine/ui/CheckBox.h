/*
 * Declares a widget with two states, a listener for clicks and a separate renderer for each of its
 * pictures. Code that sets the state calls setSelected and the listener stays silent; a click
 * enters through releaseUpEvent and onClicked, which set the state and then raise the event. The
 * virtual methods along that path are where a subclass changes what a click does.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A box that a tap ticks or unticks. Touch-enabled and swallowing; it follows the background
// picture's size. A click flips the state and raises SELECTED or UNSELECTED; setSelected raises
// nothing. The cross (tick) picture shows while selected.
class CheckBox : public Widget {
public:
    // Names the state the box has after the click, not the one it left.
    enum class EventType { SELECTED, UNSELECTED };
    using CheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    // Takes just the two pictures of an enabled box; the other three stay empty.
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    CheckBox();
    ~CheckBox() override;
    bool init() override;

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    // Of the five loaders, this is the one that also brings the box's size up to date.
    void loadTextureBackGround(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);

    // Clicks pass through here too, so an override affects both taps and calls from code. Setting
    // the value it already has is harmless.
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    // The scale is stored for the getter; nothing in this class applies it.
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // There is one listener: a new one replaces the last, and an empty function turns the reports
    // off.
    void addEventListener(CheckBoxCallback callback) { checkBoxCallback_ = std::move(callback); }

    // The box keeps its own reference to each renderer; a caller that wants one to outlive the box
    // must retain it. Before init these getters return null.
    Scale9Sprite* getRendererBackground() const { return background_.get(); }
    Scale9Sprite* getRendererBackgroundSelected() const { return backgroundSelected_.get(); }
    Scale9Sprite* getRendererFrontCross() const { return cross_.get(); }
    Scale9Sprite* getRendererBackgroundDisabled() const { return backgroundDisabled_.get(); }
    Scale9Sprite* getRendererFrontCrossDisabled() const { return crossDisabled_.get(); }
    // Whether the cross shows now.
    bool isCrossShown() const { return selected_; }

    // Stays the background in every state, so sizing does not depend on whether the box is ticked
    // or disabled.
    Scale9Sprite* getVirtualRenderer() override { return background_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    void onSizeChanged() override;
    void releaseUpEvent() override;
    // A click on the box; the check box flips, a radio button only turns on.
    virtual void onClicked();
    // Does nothing without a listener. It leaves the state alone, so the caller must set that
    // first.
    void raise(EventType type);

private:
    RefPtr<Scale9Sprite> background_;
    RefPtr<Scale9Sprite> backgroundSelected_;
    RefPtr<Scale9Sprite> cross_;
    RefPtr<Scale9Sprite> backgroundDisabled_;
    RefPtr<Scale9Sprite> crossDisabled_;
    // Changed through setSelected; isCrossShown reads the same flag, so the two cannot disagree.
    bool selected_ = false;
    float zoomScale_ = 0.0f;
    CheckBoxCallback checkBoxCallback_;
};

}  // namespace engine::ui
