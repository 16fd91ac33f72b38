#pragma once

#include "programming/model/BaseProgrammingActor.h"

#include "engine/math/Acceleration.h"

namespace engine {
class Event;
}

// The actor of kind 18, tilt value: the last accelerometer reading on the axis of the tag of
// "FileNode_1" (0 x, 1 y, 2 z), in hundredths of g. Only canvas blocks listen to the sensor.
class ProgrammingActor18 : public BaseProgrammingActor {
public:
    static ProgrammingActor18* create();

    void initWithNode(engine::Node* node) override;
    ~ProgrammingActor18() override;

    int getNumber() override;
    void copyActorData(ElementUnit* other) override;
    void changeText() override;
    // Keeps the reading.
    void accfun(engine::Acceleration* reading, engine::Event* event);

    double getAccX() const { return accX; }
    double getAccY() const { return accY; }
    double getAccZ() const { return accZ; }

private:
    double accX = 0.0;
    double accY = 0.0;
    double accZ = 0.0;
};
