#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"
#include "programming/model/eElementIndex.h"
#include "ui/DigitalEditDelegate.h"

namespace engine::ui {
class Button;
}

class ElementUnit;

// The behaviour of one block: how long it waits, its integer value, what it does when it acts and
// what it undoes when stopped, read from the parameter nodes of the block's layout. The actor is
// a child of the block's layout root, whose parent is the block. The 21 kinds derive from it.
//
// A parameter node is a child of the layout root with a given name; the parameter lives in that
// node's child "Button_1" as its title, its tag, or both.
class BaseProgrammingActor : public engine::Node, public DigitalEditDelegate {
public:
    BaseProgrammingActor();
    ~BaseProgrammingActor() override;

    // Subclasses keep the layout root and set their kind and first colour index.
    virtual void initWithNode(engine::Node* node);
    virtual eElementIndex getIndex() const { return index; }
    virtual void setIndex(eElementIndex kind) { index = kind; }
    // Seconds the block waits before it acts.
    virtual float getDuration();
    virtual int getNumber();
    virtual void runProActor();
    virtual void stopProActor();
    virtual int getColorIndex() const { return colorIndex; }
    virtual void setColorIndex(int color) { colorIndex = color; }
    virtual int getValue() const { return value; }
    virtual void setValue(int v) { value = v; }
    // Takes the parameters of another block of the same kind.
    virtual void copyActorData(ElementUnit* other);
    // Re-reads the localised parameter titles.
    virtual void changeText();
    void DigitalEditEditingDidBegin(DigitalEdit* edit) override;
    void DigitalEditEditingDidEnd(DigitalEdit* edit) override;
    void DigitalEditTextChanged(DigitalEdit* edit) override;
    void DigitalEditReturn(DigitalEdit* edit) override;

    // Hands control on after the block has acted: to its return-to block when it has one, else
    // to the block below, started at once; at a chain's end nothing happens.
    void exitCurrentActor();
    // Tints the parameter node's "Button_1" with the module colour of colorIndex (0..13 only).
    void initColor(engine::Node* parameterNode);
    // The parameter node's "Button_1" shows the name of sound colorIndex ("MusicName%d").
    void initMusic(engine::Node* parameterNode);

    // The block this actor belongs to (the layout root's parent), or null.
    ElementUnit* getElement() const;
    engine::Node* getSceneRoot() const { return sceneRoot.get(); }
    // "Button_1" of the layout root's child `nodeName`, or null.
    engine::ui::Button* getParameterButton(const std::string& nodeName) const;
    // The value of the block in the first (second) value slot; 0 for an empty slot.
    int getCentrValue() const;
    int getCentr2Value() const;

    // A text read as a number: optional sign and leading decimal digits, after leading blanks;
    // 0 when it does not start that way; held to the int range.
    static int readNumber(const std::string& text);

protected:
    engine::WeakPtr<engine::Node> sceneRoot;
    eElementIndex index = 0;
    int colorIndex = 0;
    int value = 0;
    std::string lastValidText;
};
