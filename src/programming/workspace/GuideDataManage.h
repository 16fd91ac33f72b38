#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "programming/workspace/GuideDataBase.h"

// The steps of the course tutorial being played, read from the course's "pro_guide.json" in its
// unpacked folder. Each read replaces the whole list; nothing is written back. Made on first use,
// lives until the process ends. Main thread only.
//
// The list is kept as one shared, unchanging snapshot: a reader holds it as long as it likes and a
// later read leaves it as it was, so handing it out copies nothing.
class GuideDataManage {
public:
    using StepList = std::shared_ptr<const std::vector<GuideDataBase>>;
    // Told of every step the tutorial overlay performs, in order (the host prints them).
    using StepObserver = std::function<void(const GuideDataBase& step)>;

    static GuideDataManage* getInstance();
    virtual ~GuideDataManage();
    GuideDataManage(const GuideDataManage&) = delete;
    GuideDataManage& operator=(const GuideDataManage&) = delete;

    // A copy of the steps.
    virtual std::vector<GuideDataBase> getGuideData() const { return *steps_; }
    virtual void setGuideData(const std::vector<GuideDataBase>& list);

    // Replaces the steps with those of the course's tutorial file; a missing file, text that is
    // not a JSON object with an array "array", or nesting deeper than a program may leave none.
    void queryArchive(int courseId);
    // The steps as they are now, without a copy.
    StepList getGuideList() const { return steps_; }

    // The steps of a tutorial text. Elements that are not objects are skipped. A member counts only
    // with the kind it should have: an integer that fits 32 bits, a string; anything else, or a
    // missing member, reads as 0 or "". A point needs both of its integer coordinates, else it is
    // (0, 0). Of two members with one name the first counts.
    static std::vector<GuideDataBase> readSteps(const char* data, size_t size);
    // "<writable>course/base/<id>/pro_guide.json".
    static std::string guidePath(int courseId);

    void setStepObserver(StepObserver observer) { observer_ = std::move(observer); }
    void stepPerformed(const GuideDataBase& step) const {
        if (observer_) observer_(step);
    }

protected:
    GuideDataManage();

private:
    StepList steps_;
    StepObserver observer_;
};
