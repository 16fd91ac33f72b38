/*
 * Holds a build's part models and steps in two separate lists, in the order they are pushed.
 */
#pragma once

#include <memory>
#include <vector>

#include "course/StepData.h"
#include "course/StructModelAll.h"

// A whole build-instruction file: its part models and its steps, owned, in file order.
class MyModelData {
public:
    MyModelData() = default;
    // The lists hold unique_ptr elements, so a copy could not share them; pass the object by
    // reference.
    MyModelData(const MyModelData&) = delete;
    MyModelData& operator=(const MyModelData&) = delete;

    // Kept apart from the step list: pushing a step does not change this count, and setting it
    // does not resize the list.
    void setStepCount(int count) { stepCount_ = count; }
    int getStepCount() const { return stepCount_; }
    void VectorModelAllPush(std::unique_ptr<StructModelAll> model) { models_.push_back(std::move(model)); }
    void VectorStepAllPush(std::unique_ptr<StepData> step) { steps_.push_back(std::move(step)); }
    // The non-const form hands out the list itself, so a caller can move an element out and leave
    // a null pointer behind.
    std::vector<std::unique_ptr<StructModelAll>>& getVectorModelAll() { return models_; }
    const std::vector<std::unique_ptr<StructModelAll>>& getVectorModelAll() const { return models_; }
    std::vector<std::unique_ptr<StepData>>& getVectorStepAll() { return steps_; }
    const std::vector<std::unique_ptr<StepData>>& getVectorStepAll() const { return steps_; }

private:
    std::vector<std::unique_ptr<StructModelAll>> models_;
    std::vector<std::unique_ptr<StepData>> steps_;
    int stepCount_ = 0;
};
