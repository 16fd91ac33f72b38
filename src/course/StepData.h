#pragma once

#include <memory>
#include <string>
#include <vector>

#include "course/StructStep.h"
#include "engine/math/Vec3.h"

// One step of a build: its part movements (owned, in file order), the names on screen during the
// step, the names whose first one the parts list shows, an optional camera point and a tip.
class StepData {
public:
    StepData() = default;
    virtual ~StepData() = default;
    StepData(const StepData&) = delete;
    StepData& operator=(const StepData&) = delete;

    virtual std::string getTips() const { return tips_; }
    virtual void setTips(std::string tips) { tips_ = std::move(tips); }

    // Appends a part and owns it.
    void VectorStepPush(std::unique_ptr<StructStep> step) { steps_.push_back(std::move(step)); }
    std::vector<std::unique_ptr<StructStep>>& getVectorStep() { return steps_; }
    const std::vector<std::unique_ptr<StructStep>>& getVectorStep() const { return steps_; }
    std::vector<std::string>& getVectorDisplayModel() { return displayModels_; }
    const std::vector<std::string>& getVectorDisplayModel() const { return displayModels_; }
    std::vector<std::string>& getVectorShowModel() { return showModels_; }
    const std::vector<std::string>& getVectorShowModel() const { return showModels_; }
    void VectorDisModelPush(const std::string& name) { displayModels_.push_back(name); }
    void VectorShowModelPush(const std::string& name) { showModels_.push_back(name); }

    // The camera point as the file wrote it (not converted); setting it marks that the step has one.
    void setCPos(const engine::Vec3& point) {
        cPos_ = point;
        bIsCPos_ = true;
    }
    const engine::Vec3& getCpos() const { return cPos_; }
    bool getBIsCPos() const { return bIsCPos_; }

private:
    std::string tips_;
    std::vector<std::unique_ptr<StructStep>> steps_;
    std::vector<std::string> displayModels_;
    std::vector<std::string> showModels_;
    engine::Vec3 cPos_;
    bool bIsCPos_ = false;
};
